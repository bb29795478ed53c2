// The scene menu.
