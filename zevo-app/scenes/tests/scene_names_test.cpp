// Unique scene names.
