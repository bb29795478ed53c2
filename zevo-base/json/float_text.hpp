// Shortest round-trip texts of floating-point numbers, laid out in the two
// styles the system uses: the document writer's and the error descriptions'.
#pragma once

#include <string>

namespace zevo::json {

// Writer layout: plain between 1e-6 and below 1e13 for 32-bit values
// (1e-5 .. 1e16 for 64-bit), otherwise "1e+13" / "1.5e-7". Whole numbers get
// ".0". Must only be called for finite values.
void append_float_text(std::string& out, float v);
void append_float_text(std::string& out, double v);

// Description layout for error texts: 64-bit shortest digits, plain from 1e-5
// up to below 1e16, otherwise "1e16" / "1.5e-7" (no plus sign).
std::string describe_float_text(double v);

} // namespace zevo::json
