// Private files.
