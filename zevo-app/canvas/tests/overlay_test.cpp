// The stage's overlays on an application object.
