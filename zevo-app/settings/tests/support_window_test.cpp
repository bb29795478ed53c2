// The support window.
