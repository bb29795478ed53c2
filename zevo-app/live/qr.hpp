// QR codes of a text, and their drawing.
#pragma once

namespace zevo::qr {} // namespace zevo::qr
