/*
 * Collects from C++ source the texts given to tr, tr_fill and key, the calls whose text cannot be
 * read off the source, and the literals that name Windows. extract_files lists the files, reads
 * each and merges what extract_source returns for it; that runs one Search, which has a Lexer
 * split the source into tokens and then walks them in order. The order matters, because a using
 * declaration opens the short names only for the tokens after it. Matching goes by spelling, with
 * no knowledge of types or scopes.
 */
#include "tools/zevo-i18n/extract.hpp"

#include "zevo-core/config/text_file.hpp"

#include <algorithm>
#include <cctype>
#include <optional>

namespace zevo::i18n_tool {

namespace {

enum class Kind { Identifier, String, Punct, Other };

// `begin` and `end` take in a literal's prefix, quotes and suffix, so that non_literal() can quote
// the source as written, while `text` holds only the value. `line` is where the token starts, also
// for a raw string over several lines.
struct Token {
    Kind kind = Kind::Other;
    std::string text; // a string literal's decoded bytes
    std::size_t line = 0;
    std::size_t begin = 0; // bytes of the source it came from
    std::size_t end = 0;
};

bool is_ident_start(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool is_ident_char(char c) {
    return is_ident_start(c) || std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool is_hex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// `c` must have passed is_hex(). Both cases work: 'F' gives 'f' - 'a' + 10 = 15.
unsigned hex_value(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    return static_cast<unsigned>(std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

// Splits C++ source into the tokens the search needs: identifiers, string
// literals (decoded), punctuation ("::" and "->" as one); comments,
// preprocessor lines, numbers and character literals are passed over.
class Lexer {
public:
    explicit Lexer(std::string_view s) : s_(s) {}

    std::vector<Token> run() {
        std::vector<Token> out;
        // Stays true through leading white space, since an indented "#" still starts a directive;
        // a "#" after other code is plain punctuation.
        bool line_start = true;
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
                line_start = true;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++pos_;
                continue;
            }
            if (c == '#' && line_start) {
                skip_directive();
                continue;
            }
            line_start = false;
            if (starts("//")) {
                while (pos_ < s_.size() && s_[pos_] != '\n')
                    ++pos_;
            } else if (starts("/*")) {
                pos_ += 2;
                // step() counts the newlines inside the comment, without which every later token
                // would carry too low a line number.
                while (pos_ < s_.size() && !starts("*/"))
                    step();
                pos_ = std::min(s_.size(), pos_ + 2);
            } else if (is_ident_start(c)) {
                out.push_back(identifier_or_string());
            } else if (c == '"') {
                out.push_back(string_literal(pos_, pos_, false));
            } else if (c == '\'') {
                // Taken whole, so that '"' does not open a string and '(' does not upset the
                // bracket counts in Search.
                skip_quoted('\'');
            } else if (std::isdigit(static_cast<unsigned char>(c)) != 0 ||
                       (c == '.' && pos_ + 1 < s_.size() &&
                        std::isdigit(static_cast<unsigned char>(s_[pos_ + 1])) != 0)) {
                skip_number();
            } else {
                const std::size_t begin = pos_;
                // With "::" kept as one token, a lone ":" can be read as the colon of a
                // conditional, which resolved() splits at.
                const std::size_t size = starts("::") || starts("->") ? 2 : 1;
                pos_ += size;
                out.push_back({Kind::Punct, std::string(s_.substr(begin, size)), line_, begin, pos_});
            }
        }
        return out;
    }

private:
    bool starts(std::string_view what) const { return s_.substr(pos_, what.size()) == what; }

    void step() {
        if (s_[pos_] == '\n')
            ++line_;
        ++pos_;
    }

    // To the end of the line, with its continuations.
    void skip_directive() {
        while (pos_ < s_.size() && s_[pos_] != '\n') {
            // Passes the backslash only; step() below then takes the newline, so the loop goes on
            // into the next line and the line is still counted.
            if (s_[pos_] == '\\' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '\n')
                ++pos_;
            step();
        }
    }

    void skip_quoted(char quote) {
        ++pos_;
        // Stops before a newline, so an unclosed quote costs only the rest of its line and run()
        // counts the newline.
        while (pos_ < s_.size() && s_[pos_] != quote && s_[pos_] != '\n') {
            if (s_[pos_] == '\\' && pos_ + 1 < s_.size())
                ++pos_;
            ++pos_;
        }
        if (pos_ < s_.size() && s_[pos_] == quote)
            ++pos_;
    }

    // A number with its digit separators, exponent signs and suffix.
    void skip_number() {
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            // A sign belongs to the number only right after an exponent letter: 1e+5 is one
            // number, while in 1+5 the "+" ends it. The separator in 1'000 must be taken here too,
            // or run() would see a character literal start there.
            if ((c == '+' || c == '-') && pos_ > 0 &&
                std::string_view("eEpP").find(s_[pos_ - 1]) != std::string_view::npos)
                ++pos_;
            else if (is_ident_char(c) || c == '.' ||
                     (c == '\'' && pos_ + 1 < s_.size() && is_ident_char(s_[pos_ + 1])))
                ++pos_;
            else
                break;
        }
    }

    Token identifier_or_string() {
        const std::size_t begin = pos_;
        while (pos_ < s_.size() && is_ident_char(s_[pos_]))
            ++pos_;
        const std::string_view word = s_.substr(begin, pos_ - begin);
        // A prefix counts only when it touches the quote. After another word, run() reads the
        // literal as a token of its own.
        if (pos_ < s_.size() && s_[pos_] == '"') {
            static constexpr std::string_view prefixes[] = {"u8", "u", "U", "L"};
            static constexpr std::string_view raw_prefixes[] = {"R", "u8R", "uR", "UR", "LR"};
            if (std::find(std::begin(raw_prefixes), std::end(raw_prefixes), word) != std::end(raw_prefixes))
                return string_literal(begin, pos_, true);
            if (std::find(std::begin(prefixes), std::end(prefixes), word) != std::end(prefixes))
                return string_literal(begin, pos_, false);
        }
        return {Kind::Identifier, std::string(word), line_, begin, pos_};
    }

    // From the opening quote at `quote` (its prefix starting at `begin`),
    // with the suffix of a user-defined literal ("…"sv) taken along.
    Token string_literal(std::size_t begin, std::size_t quote, bool raw) {
        Token t{Kind::String, {}, line_, begin, 0};
        pos_ = quote + 1;
        if (raw) {
            const std::size_t open = s_.find('(', pos_);
            // For R"x(a)x" the closing delimiter is )x", so quotes and brackets inside do not end
            // the text, which is copied without decoding escapes. If the "(" or the delimiter is
            // not found, the literal runs to the end of the source.
            const std::string delimiter =
                ")" + std::string(s_.substr(pos_, open == std::string_view::npos ? 0 : open - pos_)) + "\"";
            pos_ = open == std::string_view::npos ? s_.size() : open + 1;
            const std::size_t close = s_.find(delimiter, pos_);
            const std::size_t stop = close == std::string_view::npos ? s_.size() : close;
            t.text = std::string(s_.substr(pos_, stop - pos_));
            while (pos_ < stop)
                step();
            pos_ = std::min(s_.size(), stop + delimiter.size());
        } else {
            while (pos_ < s_.size() && s_[pos_] != '"' && s_[pos_] != '\n')
                if (s_[pos_] == '\\')
                    escape(t.text);
                else
                    t.text += s_[pos_++];
            if (pos_ < s_.size() && s_[pos_] == '"')
                ++pos_;
        }
        while (pos_ < s_.size() && is_ident_char(s_[pos_]))
            ++pos_;
        t.end = pos_;
        return t;
    }

    // One escape sequence at the backslash under pos_.
    void escape(std::string& out) {
        ++pos_;
        if (pos_ >= s_.size())
            return;
        const char c = s_[pos_++];
        switch (c) {
        case 'n':
            out += '\n';
            return;
        case 't':
            out += '\t';
            return;
        case 'r':
            out += '\r';
            return;
        case 'a':
            out += '\a';
            return;
        case 'b':
            out += '\b';
            return;
        case 'f':
            out += '\f';
            return;
        case 'v':
            out += '\v';
            return;
        case 'x': {
            unsigned value = 0;
            while (pos_ < s_.size() && is_hex(s_[pos_]))
                value = value * 16 + hex_value(s_[pos_++]);
            out += static_cast<char>(value & 0xff);
            return;
        }
        case 'u':
        case 'U': {
            const std::size_t digits = c == 'u' ? 4 : 8;
            char32_t value = 0;
            for (std::size_t i = 0; i < digits && pos_ < s_.size() && is_hex(s_[pos_]); ++i)
                value = value * 16 + hex_value(s_[pos_++]);
            append_utf8(out, value);
            return;
        }
        default:
            break;
        }
        // At most three octal digits, `c` included: "\1012" gives 1 * 64 + 0 * 8 + 1 = 65, an "A",
        // and then a plain "2".
        if (c >= '0' && c <= '7') {
            unsigned value = static_cast<unsigned>(c - '0');
            for (int i = 0; i < 2 && pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '7'; ++i)
                value = value * 8 + static_cast<unsigned>(s_[pos_++] - '0');
            out += static_cast<char>(value & 0xff);
            return;
        }
        out += c; // \\ \" \' \?
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
};

bool is(const Token& t, Kind kind, std::string_view text) {
    return t.kind == kind && t.text == text;
}

bool punct(const Token& t, std::string_view text) {
    return is(t, Kind::Punct, text);
}

bool opens(const Token& t) {
    return punct(t, "(") || punct(t, "[") || punct(t, "{");
}

bool closes(const Token& t) {
    return punct(t, ")") || punct(t, "]") || punct(t, "}");
}

// The names a file may call unqualified from a token on.
struct Unqualified {
    // note_using() only switches these on, so a using inside a block counts to the end of the
    // file.
    bool tr = false;
    bool tr_fill = false;
    bool key = false;
    bool allows(std::string_view name) const {
        return (name == "tr" && tr) || (name == "tr_fill" && tr_fill) || (name == "key" && key);
    }
};

// Serves one file and one run(), which moves `out_` away. It holds views of the file name and the
// source, so both must outlive it.
class Search {
public:
    Search(std::string_view file, std::string_view source)
        : file_(file), source_(source), t_(Lexer(source).run()) {}

    Extracted run() {
        note_windows_texts();
        for (std::size_t i = 0; i < t_.size(); ++i) {
            note_using(i);
            const Token& name = t_[i];
            if (name.kind != Kind::Identifier ||
                (name.text != "tr" && name.text != "tr_fill" && name.text != "key"))
                continue;
            if (i + 1 >= t_.size() || !punct(t_[i + 1], "("))
                continue;
            const bool qualified = qualified_at(i);
            if (!qualified && !(unqualified_.allows(name.text) && unqualified_call(i)))
                continue;
            const std::size_t first = i + 2;
            const std::size_t last = argument_end(first);
            // A bare key() without a literal is passed over, since `key` may well be some other
            // function; only i18n::key() is reported then. For tr and tr_fill both forms are
            // reported.
            if (name.text == "key") {
                if (const auto text = literal_group(first, last))
                    out_.keys.push_back({std::string(file_), t_[first].line, *text});
                else if (qualified)
                    non_literal(i, first, last);
                continue;
            }
            // resolved() may add one branch's text before it fails on the other, so the texts wait
            // in a list of their own that is dropped on failure.
            std::vector<KeyUse> found;
            if (resolved(first, last, found))
                out_.keys.insert(out_.keys.end(), found.begin(), found.end());
            else
                non_literal(i, first, last);
        }
        // Texts can be found out of order: when the branches of a tr() are key("A") and, a line
        // below, "B", the tr() adds B first and A follows when the walk reaches key. Stable
        // sorting leaves texts of one line as found.
        std::stable_sort(out_.keys.begin(), out_.keys.end(),
                         [](const KeyUse& a, const KeyUse& b) { return a.line < b.line; });
        return std::move(out_);
    }

private:
    // Every run of adjacent literals, joined, that names Windows.
    void note_windows_texts() {
        for (std::size_t i = 0; i < t_.size();) {
            if (t_[i].kind != Kind::String) {
                ++i;
                continue;
            }
            const std::size_t first = i;
            std::string text;
            // Adjacent literals form one string in C++, so a name split between two of them is
            // still seen. The lexer drops comments, so one between them does not part the run.
            for (; i < t_.size() && t_[i].kind == Kind::String; ++i)
                text += t_[i].text;
            if (windows_name_at(text) != std::string_view::npos)
                out_.windows_texts.push_back({std::string(file_), t_[first].line, std::move(text)});
        }
    }

    // `using i18n::key;`, `using zevo::i18n::tr;`, `using namespace i18n;`.
    void note_using(std::size_t i) {
        if (!is(t_[i], Kind::Identifier, "using"))
            return;
        std::size_t j = i + 1;
        const bool whole = j < t_.size() && is(t_[j], Kind::Identifier, "namespace");
        if (whole)
            ++j;
        std::vector<std::string_view> path;
        // Punctuation other than "::" before the ";" means another kind of using, such as the
        // alias `using Row = …;`, which opens nothing.
        for (; j < t_.size() && !punct(t_[j], ";"); ++j)
            if (t_[j].kind == Kind::Identifier)
                path.push_back(t_[j].text);
            else if (!punct(t_[j], "::"))
                return;
        if (path.empty())
            return;
        if (whole) {
            if (path.back() == "i18n")
                unqualified_ = {true, true, true};
            return;
        }
        // Only the last two parts are compared, so i18n::tr and zevo::i18n::tr do the same, and
        // `|=` keeps the names opened earlier.
        if (path.size() >= 2 && path[path.size() - 2] == "i18n") {
            unqualified_.tr |= path.back() == "tr";
            unqualified_.tr_fill |= path.back() == "tr_fill";
            unqualified_.key |= path.back() == "key";
        }
    }

    bool qualified_at(std::size_t i) const {
        return i >= 2 && punct(t_[i - 1], "::") && is(t_[i - 2], Kind::Identifier, "i18n");
    }

    // A call, not a member, another namespace's function or a declaration
    // ("std::string_view key(…)").
    bool unqualified_call(std::size_t i) const {
        if (i == 0)
            return true;
        const Token& before = t_[i - 1];
        if (before.kind == Kind::Punct)
            return !punct(before, "::") && !punct(before, ".") && !punct(before, "->") &&
                   !punct(before, "&") && !punct(before, "*") && !punct(before, ">");
        // After an identifier only `return` leaves a call; in `Text key(…)` the word before is a
        // type, and the name is being declared.
        return is(before, Kind::Identifier, "return");
    }

    // The token after the first argument: its "," or the call's ")".
    std::size_t argument_end(std::size_t first) const {
        // Counts the brackets open inside the argument. In tr(f(a, b), c) the comma after "a" is
        // at depth 1 and is passed, while the one after f's ")" is at depth 0 and ends the
        // argument. The `depth--` in the test also does the counting down when the comparison
        // fails. For tr() the result is `first` itself, an empty range; if the tokens run out, it
        // is their number.
        int depth = 0;
        for (std::size_t j = first; j < t_.size(); ++j)
            if (opens(t_[j]))
                ++depth;
            else if (closes(t_[j]) && depth-- == 0)
                return j;
            else if (depth == 0 && punct(t_[j], ","))
                return j;
        return t_.size();
    }

    std::optional<std::string> literal_group(std::size_t first, std::size_t last) const {
        if (first >= last)
            return std::nullopt;
        std::string text;
        for (std::size_t j = first; j < last; ++j) {
            if (t_[j].kind != Kind::String)
                return std::nullopt;
            text += t_[j].text;
        }
        return text;
    }

    // A marked text standing as a branch: i18n::key("…") (or key("…")
    // where the file allows it); the search finds its text by itself.
    bool marked(std::size_t first, std::size_t last) const {
        std::size_t j = first;
        if (j + 2 < last && is(t_[j], Kind::Identifier, "zevo") && punct(t_[j + 1], "::"))
            j += 2;
        if (j + 2 < last && is(t_[j], Kind::Identifier, "i18n") && punct(t_[j + 1], "::"))
            j += 2;
        else if (!unqualified_.key)
            return false;
        if (j + 2 >= last || !is(t_[j], Kind::Identifier, "key") || !punct(t_[j + 1], "(") ||
            !punct(t_[last - 1], ")"))
            return false;
        // Only literals may stand between the "(" and the last ")", so `key("a") + f("b")` is not
        // taken for a marked text.
        return literal_group(j + 2, last - 1).has_value();
    }

    // A literal, a marked text, or a conditional whose branches all are.
    bool resolved(std::size_t first, std::size_t last, std::vector<KeyUse>& found) const {
        if (first >= last)
            return false;
        if (const auto text = literal_group(first, last)) {
            found.push_back({std::string(file_), t_[first].line, *text});
            return true;
        }
        // Adding the text to `found` as well would list it twice.
        if (marked(first, last))
            return true;
        int depth = 0;
        std::optional<std::size_t> question;
        for (std::size_t j = first; j < last && !question; ++j)
            if (opens(t_[j]))
                ++depth;
            else if (closes(t_[j]))
                --depth;
            else if (depth == 0 && punct(t_[j], "?"))
                question = j;
        if (!question) {
            // Brackets are peeled off only when the first and the last are one pair, which holds
            // if argument_end() from inside lands on the last token. `(a) + (b)` stops at the
            // first ")" and is not resolved.
            if (punct(t_[first], "(") && punct(t_[last - 1], ")") && argument_end(first + 1) == last - 1)
                return resolved(first + 1, last - 1, found);
            return false;
        }
        // Finds the ":" that belongs to the first "?". In `a ? b ? "x" : "y" : "z"` the inner "?"
        // raises `nested` to 1, the first ":" takes it back to 0 and the second one splits,
        // leaving `b ? "x" : "y"` and "z" to be resolved in turn. The condition itself is not
        // looked at.
        int nested = 0;
        depth = 0;
        for (std::size_t j = *question + 1; j < last; ++j)
            if (opens(t_[j]))
                ++depth;
            else if (closes(t_[j]))
                --depth;
            else if (depth == 0 && punct(t_[j], "?"))
                ++nested;
            else if (depth == 0 && punct(t_[j], ":") && nested-- == 0)
                return resolved(*question + 1, j, found) && resolved(j + 1, last, found);
        return false;
    }

    void non_literal(std::size_t name, std::size_t first, std::size_t last) {
        // The report starts at "i18n" for a qualified call, so zevo::i18n::tr(name) reads
        // "i18n::tr(name)".
        const std::size_t from = qualified_at(name) ? t_[name - 2].begin : t_[name].begin;
        std::string argument;
        if (first < last) {
            const std::size_t end = t_[last - 1].end;
            bool space = false;
            // Quoted from the source, because the tokens have lost their quotes and escapes. Each
            // run of white space becomes one space, so an argument over several lines stays on
            // one.
            for (const char c : source_.substr(t_[first].begin, end - t_[first].begin)) {
                if (std::isspace(static_cast<unsigned char>(c)) != 0) {
                    space = true;
                    continue;
                }
                if (space && !argument.empty())
                    argument += ' ';
                space = false;
                argument += c;
            }
        }
        std::string call(source_.substr(from, t_[name].end - from));
        out_.non_literal.push_back({std::string(file_), t_[name].line, call + "(" + argument + ")"});
    }

    std::string_view file_;
    std::string_view source_;
    std::vector<Token> t_;
    Unqualified unqualified_;
    Extracted out_;
};

bool is_source(const std::filesystem::path& p) {
    static constexpr std::string_view extensions[] = {".cpp", ".hpp", ".h", ".cc", ".cxx", ".inc"};
    const std::string ext = p.extension().string();
    return std::find(std::begin(extensions), std::end(extensions), ext) != std::end(extensions);
}

bool skipped_folder(const std::filesystem::path& p) {
    const std::string name = p.filename().string();
    // The whole name must match: a folder called unit-tests is still searched.
    return name == "tests" || name == "testing" || (!name.empty() && name.front() == '.');
}

} // namespace

std::size_t windows_name_at(std::string_view text, std::size_t from) {
    static constexpr std::string_view name = windows_word;
    const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t p = text.find(name, from); p != std::string_view::npos; p = text.find(name, p + 1)) {
        const std::size_t end = p + name.size();
        // A letter on either side makes the name part of a longer word, which does not count; a
        // digit or "_" beside it does not prevent a match.
        if ((p == 0 || !letter(text[p - 1])) && (end == text.size() || !letter(text[end])))
            return p;
    }
    return std::string_view::npos;
}

Extracted extract_source(std::string_view file, std::string_view source) {
    return Search(file, source).run();
}

Result<std::vector<std::filesystem::path>> source_files(std::span<const std::string> arguments) {
    std::vector<std::filesystem::path> out;
    for (const std::string& argument : arguments) {
        const std::filesystem::path path(argument);
        std::error_code ec;
        // A file named outright is taken whatever its extension, and one reached through two
        // arguments is listed twice.
        if (std::filesystem::is_regular_file(path, ec)) {
            out.push_back(path);
            continue;
        }
        if (!std::filesystem::is_directory(path, ec))
            return fail(argument + ": no such file or folder");
        std::vector<std::filesystem::path> found;
        std::filesystem::recursive_directory_iterator it(path, ec), end;
        // Only what lies below the argument is tested, so a folder named tests is searched when it
        // is the argument itself.
        for (; !ec && it != end; it.increment(ec))
            if (it->is_directory() && skipped_folder(it->path()))
                it.disable_recursion_pending();
            else if (it->is_regular_file() && is_source(it->path()))
                found.push_back(it->path());
        // A failed open or step ends the loop with `ec` set; without this test a half-read folder
        // would pass as complete.
        if (ec)
            return fail(argument + ": " + ec.message());
        // The iterator promises no order; sorting makes the results the same from run to run.
        std::sort(found.begin(), found.end());
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

Result<Extracted> extract_files(std::span<const std::string> arguments) {
    Result<std::vector<std::filesystem::path>> files = source_files(arguments);
    if (!files)
        return fail(files.error());
    Extracted all;
    for (const std::filesystem::path& file : *files) {
        Result<std::string> text = config::read_text_file(file);
        // One unreadable file fails the whole call, as a partial result would make rows that are
        // in use look unused.
        if (!text)
            return fail(file.string() + ": " + text.error());
        Extracted one = extract_source(file.string(), *text);
        all.keys.insert(all.keys.end(), one.keys.begin(), one.keys.end());
        all.non_literal.insert(all.non_literal.end(), one.non_literal.begin(), one.non_literal.end());
        all.windows_texts.insert(all.windows_texts.end(), one.windows_texts.begin(), one.windows_texts.end());
    }
    return all;
}

} // namespace zevo::i18n_tool
