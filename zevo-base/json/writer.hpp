// The JSON writer core: one pass straight into a byte buffer, in the pretty
// layout of the settings files (two spaces per level, one entry per line, no
// newline after the last bracket) or a compact layout without whitespace.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::json {

enum class Layout { Pretty, Compact };

// How backspace and form feed are escaped: as \b and \f (the settings
// files), or as \u0008 and \u000c like the other control characters (the
// documents of the remote control). TAB, LF and CR are \t, \n and \r in
// both.
enum class Escapes { Short, Hex };

// Appends `text` as a quoted JSON string.
void write_quoted_str(std::string& out, std::string_view text, Escapes escapes = Escapes::Short);

// Whether `text` goes into a JSON string as it is: no control character,
// quote or backslash.
constexpr bool needs_no_escape(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\')
            return false;
    return true;
}

// Takes the text of a writer a piece at a time, for a reader of the text
// that needs no whole copy of it (a hash, say).
class TextSink {
public:
    virtual void take(std::string_view piece) = 0;

protected:
    ~TextSink() = default;
};

class Writer {
public:
    explicit Writer(Layout layout = Layout::Pretty, Escapes escapes = Escapes::Short)
        : layout_(layout), escapes_(escapes) {
        out_.reserve(128);
    }
    // A writer that hands its text to `sink` in pieces of a few kilobytes,
    // so that its buffer never holds more than one piece (and a value);
    // flush() hands over the rest. text() then holds only what is not yet
    // handed over.
    Writer(Layout layout, Escapes escapes, TextSink& sink)
        : layout_(layout), escapes_(escapes), sink_(&sink) {
        out_.reserve(piece_size + 256);
    }
    void flush();

    void begin_object();
    void key(std::string_view k);       // before each member's value
    void plain_key(std::string_view k); // the same for a key known to need no escape
    void end_object();
    void begin_array();
    void end_array();

    void null();
    void boolean(bool v);
    void u64(std::uint64_t v);
    void i64(std::int64_t v);
    void f32(float v); // not finite: null
    void f64(double v);
    void string(std::string_view v);

    unsigned depth() const { return static_cast<unsigned>(first_.size()); }
    const std::string& text() const { return out_; }
    std::string take() { return std::move(out_); }

private:
    void open(char bracket, bool array);
    template <typename Float> void floating(Float v);
    void close(char bracket);
    void spelled_key(std::string_view k); // with escapes, or laid out
    void before_value();
    void after_value() {
        has_value_ = true;
        if (sink_ && out_.size() >= piece_size)
            flush();
    }
    void newline_indent(std::size_t depth);

    static constexpr std::size_t piece_size = 4096;

    Layout layout_;
    Escapes escapes_;
    TextSink* sink_ = nullptr;
    std::string out_;
    std::vector<char> first_; // per open container: no entry written yet
    std::vector<char> is_array_;
    bool has_value_ = false;
};

} // namespace zevo::json
