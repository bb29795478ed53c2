// The cached backend state.
