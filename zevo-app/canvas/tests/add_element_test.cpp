// Adding elements on an application object.
