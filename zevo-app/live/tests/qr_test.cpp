// QR codes.
