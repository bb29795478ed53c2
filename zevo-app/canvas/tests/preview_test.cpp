// The preview picture and its fit.
