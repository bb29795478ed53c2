// Filled in with the painter.
