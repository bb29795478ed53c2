// The one-pass JSON text reader: whitespace, literals, strings, numbers,
// container steps, skipping, the nesting budget and error positions. The
// typed readers (codec.hpp, record.hpp) drive it.
#pragma once

#include "zevo-base/json/error.hpp"
#include "zevo-base/json/value.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zevo::json {

struct Number {
    Kind kind = Kind::Unsigned; // Unsigned, Signed or Double
    std::uint64_t u = 0;
    std::int64_t i = 0;
    double d = 0;
};

class TextReader {
public:
    explicit TextReader(std::string_view text) : text_(text) {}

    std::size_t pos() const { return pos_; }
    bool at_end() const { return pos_ >= text_.size(); }
    void eat() { ++pos_; }
    // Skips JSON whitespace and returns the next byte, or nothing at the end.
    std::optional<unsigned char> peek_ws() {
        while (pos_ < text_.size()) {
            unsigned char c = static_cast<unsigned char>(text_[pos_]);
            if (c != ' ' && c != '\n' && c != '\t' && c != '\r')
                return c;
            ++pos_;
        }
        return std::nullopt;
    }

    // Positions: just where the reader stands (after what it consumed), or
    // at the next character (the end of the text: its last character).
    JsonError error_here(std::string message) const { return positioned(std::move(message), pos_); }
    JsonError error_at_char(std::string message) const {
        return positioned(std::move(message), pos_ + 1 > text_.size() ? text_.size() : pos_ + 1);
    }
    // Gives a position-less error the reader's current position.
    JsonError fix(JsonError e) const {
        if (!e.has_position())
            e = positioned(std::move(e.message), pos_);
        return e;
    }

    // Nesting budget: entering a container with one unit left fails,
    // pointing at its opening bracket.
    Expected<void> enter() {
        if (--remaining_depth_ == 0)
            return std::unexpected(error_at_char("recursion limit exceeded"));
        return {};
    }
    void leave() { ++remaining_depth_; }

    // After the first letter was consumed: the rest of `null`, `true`, `false`.
    Expected<void> parse_ident(std::string_view rest);
    // At the opening quote: the decoded text (a view into the text when it
    // holds no escapes, otherwise into the scratch buffer; valid until the
    // next string is read).
    Expected<std::string_view> parse_string();
    // At a `-` or a digit.
    Expected<Number> parse_number();
    // Reads any value for well-formedness and drops it; needs no budget.
    Expected<void> skip_value();
    // A value of the wrong kind stands next: consume it and describe it in an
    // "invalid type" error positioned after it (before a bracket); a
    // character that begins no value gives "expected value".
    JsonError invalid_type_here(std::string_view expected);

    // A container at its opening bracket (the caller has seen which):
    // spends a unit of the nesting budget and steps in; `body()` reads what
    // stands between the brackets; then the reader steps out and takes the
    // closing bracket. An error of the body comes first, and one without a
    // position gets the place where taking the bracket left the reader.
    // read_entry_map is the object of one entry (an externally tagged
    // variant), whose closing brace must follow that entry.
    template <typename Body> Expected<void> read_seq(Body&& body) {
        return bracketed(body, &TextReader::end_seq);
    }
    template <typename Body> Expected<void> read_map(Body&& body) {
        return bracketed(body, &TextReader::end_map);
    }
    template <typename Body> Expected<void> read_entry_map(Body&& body) {
        return bracketed(body, &TextReader::end_entry_map);
    }

    // Container steps. `first` starts true and is cleared by the step.
    // map_next_key: true when a key (its opening quote) comes next.
    Expected<bool> map_next_key(bool& first);
    Expected<std::string_view> map_key() { return parse_string(); }
    Expected<void> object_colon();
    Expected<bool> seq_next(bool& first);
    // The elements of a list up to its closing bracket (not consumed):
    // read_element() reads each.
    template <typename ReadElement> Expected<void> elements(ReadElement&& read_element) {
        bool first = true;
        while (true) {
            auto more = seq_next(first);
            if (!more)
                return std::unexpected(more.error());
            if (!*more)
                return {};
            if (auto v = read_element(); !v)
                return v;
        }
    }
    // The `"key": value` entries of an object up to its closing brace (not
    // consumed): for each, read_value(key) reads the value after the colon.
    template <typename ReadValue> Expected<void> entries(ReadValue&& read_value) {
        bool first = true;
        while (true) {
            auto more = map_next_key(first);
            if (!more)
                return std::unexpected(more.error());
            if (!*more)
                return {};
            auto k = map_key();
            if (!k)
                return std::unexpected(k.error());
            std::string key(*k);
            if (auto colon = object_colon(); !colon)
                return colon;
            if (auto v = read_value(std::move(key)); !v)
                return v;
        }
    }
    Expected<void> end_map();
    Expected<void> end_seq();
    // After the document's value: only whitespace may follow.
    Expected<void> end_document();

private:
    template <typename Body> Expected<void> bracketed(Body& body, Expected<void> (TextReader::*close)()) {
        if (auto e = enter(); !e)
            return e;
        eat();
        Expected<void> read = body();
        leave();
        auto closed = (this->*close)();
        if (!read)
            return std::unexpected(fix(std::move(read.error())));
        return closed;
    }
    Expected<void> end_entry_map();
    JsonError positioned(std::string message, std::size_t index) const;
    Expected<void> skip_string();
    Expected<void> skip_number();
    Expected<std::uint16_t> hex4();
    Expected<void> unicode_escape();

    std::string_view text_;
    std::size_t pos_ = 0;
    unsigned remaining_depth_ = 128;
    std::string scratch_;
};

} // namespace zevo::json
