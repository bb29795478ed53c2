// The scene strip on an application object.
