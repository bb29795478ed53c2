// The Remote Control window on an application object.
