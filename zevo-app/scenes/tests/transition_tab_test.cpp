// The Transition card on an application object.
