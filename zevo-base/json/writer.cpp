#include "zevo-base/json/writer.hpp"

#include "zevo-base/json/float_text.hpp"

#include <charconv>
#include <cmath>

namespace zevo::json {

void write_quoted_str(std::string& out, std::string_view text, Escapes escapes) {
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    const char* p = text.data();
    const char* end = p + text.size();
    const char* run = p;
    for (; p < end; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(run, p);
        run = p + 1;
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\t':
            out.append("\\t");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\b':
        case '\f':
            if (escapes == Escapes::Short) {
                out.append(c == '\b' ? "\\b" : "\\f");
                break;
            }
            [[fallthrough]];
        default: {
            char esc[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            out.append(esc, 6);
        }
        }
    }
    out.append(run, end);
    out.push_back('"');
}

void Writer::newline_indent(std::size_t depth) {
    out_.push_back('\n');
    out_.append(depth * 2, ' ');
}

void Writer::before_value() {
    if (first_.empty() || !is_array_.back())
        return;
    if (layout_ == Layout::Pretty) {
        if (!first_.back())
            out_.push_back(',');
        newline_indent(first_.size());
    } else if (!first_.back()) {
        out_.push_back(',');
    }
    first_.back() = 0;
}

void Writer::key(std::string_view k) {
    if (layout_ == Layout::Pretty) {
        if (!first_.back())
            out_.push_back(',');
        newline_indent(first_.size());
    } else if (!first_.back()) {
        out_.push_back(',');
    }
    first_.back() = 0;
    write_quoted_str(out_, k, escapes_);
    if (layout_ == Layout::Pretty)
        out_.append(": ");
    else
        out_.push_back(':');
}

void Writer::open(char bracket, bool array) {
    before_value();
    first_.push_back(1);
    is_array_.push_back(array ? 1 : 0);
    has_value_ = false;
    out_.push_back(bracket);
}

void Writer::close(char bracket) {
    first_.pop_back();
    is_array_.pop_back();
    if (layout_ == Layout::Pretty && has_value_)
        newline_indent(first_.size());
    out_.push_back(bracket);
    after_value();
}

void Writer::begin_object() {
    open('{', false);
}
void Writer::end_object() {
    close('}');
}
void Writer::begin_array() {
    open('[', true);
}
void Writer::end_array() {
    close(']');
}

void Writer::null() {
    before_value();
    out_.append("null");
    after_value();
}

void Writer::boolean(bool v) {
    before_value();
    out_.append(v ? "true" : "false");
    after_value();
}

void Writer::u64(std::uint64_t v) {
    before_value();
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
    after_value();
}

void Writer::i64(std::int64_t v) {
    before_value();
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
    after_value();
}

template <typename Float> void Writer::floating(Float v) {
    before_value();
    if (std::isfinite(v))
        append_float_text(out_, v);
    else
        out_.append("null");
    after_value();
}

void Writer::f32(float v) {
    floating(v);
}
void Writer::f64(double v) {
    floating(v);
}

void Writer::string(std::string_view v) {
    before_value();
    write_quoted_str(out_, v, escapes_);
    after_value();
}

} // namespace zevo::json
