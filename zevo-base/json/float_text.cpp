/*
 * Turns a floating-point number into its shortest decimal digits plus an exponent, then lays these
 * out in plain or exponent form. Zero, infinity and NaN are dealt with before the digits are
 * split, because the splitter expects a finite number in scientific notation. The writer and the
 * error texts share the layout and differ in their bounds and in the plus sign of the exponent.
 */
#include "zevo-base/json/float_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace zevo::json {
namespace {

struct Digits {
    // The digits stand without their point: 1.5e-07 is kept as "15" with exponent -7.
    char buf[32];
    int count = 0;    // significant digits in buf
    int exponent = 0; // decimal exponent of the first digit
    bool negative = false;
};

// std::to_chars in scientific shortest form gives "d.ddde±XX"; split it into
// the digit string and the exponent.
template <typename F> Digits shortest_digits(F v) {
    char text[64];
    auto res = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific);
    Digits d;
    const char* p = text;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.')
            d.buf[d.count++] = *p;
    ++p; // 'e'
    bool neg_exp = *p == '-';
    ++p;
    int e = 0;
    for (; p < res.ptr; ++p)
        e = e * 10 + (*p - '0');
    d.exponent = neg_exp ? -e : e;
    // At least one digit stays, since the layout reads buf[0] unconditionally.
    while (d.count > 1 && d.buf[d.count - 1] == '0')
        --d.count;
    return d;
}

void lay_out(std::string& out, const Digits& d, int min_plain, int max_plain, bool plus_sign) {
    if (d.negative)
        out.push_back('-');
    const int n = d.count;
    const int e = d.exponent;
    // Both bounds are inclusive and apply to the exponent of the first digit.
    if (e >= min_plain && e <= max_plain) {
        if (e >= 0) {
            // All digits lie before the point: "15" with exponent 3 is padded to "1500" and gets
            // ".0".
            if (n <= e + 1) {
                out.append(d.buf, n);
                out.append(static_cast<std::size_t>(e + 1 - n), '0');
                out.append(".0");
            } else {
                // The point falls inside the digits: "125" with exponent 1 gives "12.5".
                out.append(d.buf, e + 1);
                out.push_back('.');
                out.append(d.buf + e + 1, n - e - 1);
            }
        } else {
            out.append("0.");
            // "5" with exponent -2 needs one zero after the point: "0.05".
            out.append(static_cast<std::size_t>(-e - 1), '0');
            out.append(d.buf, n);
        }
        return;
    }
    out.push_back(d.buf[0]);
    if (n > 1) {
        out.push_back('.');
        out.append(d.buf + 1, n - 1);
    }
    out.push_back('e');
    if (e < 0)
        out.push_back('-');
    else if (plus_sign)
        out.push_back('+');
    char exp[8];
    // Written without padding, so the two-digit "-07" of to_chars ends up as "-7".
    auto r = std::to_chars(exp, exp + sizeof exp, std::abs(e));
    out.append(exp, r.ptr);
}

template <typename F> void append_zero_or(std::string& out, F v, int lo, int hi, bool plus) {
    // Also true for negative zero, so the sign has to come from signbit.
    if (v == 0) {
        out.append(std::signbit(v) ? "-0.0" : "0.0");
        return;
    }
    lay_out(out, shortest_digits(v), lo, hi, plus);
}

} // namespace

void append_float_text(std::string& out, float v) {
    append_zero_or(out, v, -6, 12, true);
}

void append_float_text(std::string& out, double v) {
    append_zero_or(out, v, -5, 15, true);
}

std::string describe_float_text(double v) {
    std::string out;
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v < 0 ? "-inf" : "inf";
    append_zero_or(out, v, -5, 15, false);
    return out;
}

} // namespace zevo::json
