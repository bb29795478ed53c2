// Filled in with the colour arithmetic.
