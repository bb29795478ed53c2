// The name-card tab on an application object.
