// The Live streaming window on an application object.
