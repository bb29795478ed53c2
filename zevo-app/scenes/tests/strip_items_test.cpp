// The scene strip's items.
