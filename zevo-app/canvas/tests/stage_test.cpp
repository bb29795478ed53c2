// Editing on the stage of an application object.
