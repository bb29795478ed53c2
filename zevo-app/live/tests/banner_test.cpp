// The preview notice banner.
