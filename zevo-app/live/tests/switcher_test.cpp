// The switcher's controls on an application object.
