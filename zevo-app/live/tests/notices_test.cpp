// The preview notice rules.
