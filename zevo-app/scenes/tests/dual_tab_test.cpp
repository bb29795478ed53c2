// The scene's picture editors on an application object.
