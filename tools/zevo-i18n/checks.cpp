/*
 * Compares the translation tables with the keys and texts taken from the program's code, and with
 * four lists of exceptions. The checks change none of their input and share no state, so they can
 * run in any order, and an empty result means nothing was found. Problems carry a "file:line"
 * place and a message. Rows without cells are passed over by the other table checks and reported
 * by the cell check alone. The unused, identical and windows lists work both ways: an entry
 * silences a finding, and is itself reported once it no longer applies.
 */
#include "tools/zevo-i18n/checks.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace zevo::i18n_tool {

namespace {

// Gives the place as "name:12", the form in which the problems here name a table, list or source
// line.
std::string at(std::string_view file, std::size_t line) {
    return std::string(file) + ":" + std::to_string(line);
}

// A text as a message quotes it: on one line, escaped as a cell is.
std::string shown(std::string_view text) {
    return "\"" + escape_cell(text) + "\"";
}

// Matches the whole text exactly, and the first entry wins if a text is listed twice. The pointer
// leads into `list`, so it is valid only as long as that list is alive and unchanged. Null means
// not listed.
const ListEntry* find_entry(const List& list, std::string_view text) {
    for (const ListEntry& e : list.entries)
        if (e.text == text)
            return &e;
    return nullptr;
}

// Keys from all tables go into one set, so a key may live in any table and duplicates merge;
// `check_unique_keys` is what reports those.
std::set<std::string, std::less<>> row_keys(std::span<const Table> tables) {
    std::set<std::string, std::less<>> keys;
    for (const Table& t : tables)
        for (const TableRow& r : t.rows)
            if (!r.cells.empty())
                keys.insert(r.key());
    return keys;
}

// Just these four characters, whatever the locale. A no-break space counts as text.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The result is a view into `s`, so the text must outlive it. For a text of nothing but spaces
// this and `trailing_space` both return the whole of it.
std::string_view leading_space(std::string_view s) {
    std::size_t n = 0;
    while (n < s.size() && is_space(s[n]))
        ++n;
    return s.substr(0, n);
}

std::string_view trailing_space(std::string_view s) {
    std::size_t n = 0;
    // The size test comes first, so the index cannot run below zero, not even for an empty text.
    while (n < s.size() && is_space(s[s.size() - 1 - n]))
        ++n;
    return s.substr(s.size() - n);
}

// An empty run becomes the bare word none, while real spaces are quoted so that they can be seen
// in the message.
std::string spaces_named(std::string_view s) {
    if (s.empty())
        return "none";
    return shown(s);
}

// {"de", "fr"} becomes "de, fr", and an empty list becomes "none", so a message never ends in a
// gap.
std::string join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : ", ") + p;
    return out.empty() ? "none" : out;
}

// Whether every "Windows" in `text` lies inside an occurrence of one of the
// allowed pieces; each piece that covers one is marked as seen.
bool windows_allowed(std::string_view text, const List& allowed, std::set<std::size_t>& seen) {
    for (std::size_t p = windows_name_at(text); p != std::string_view::npos;
         p = windows_name_at(text, p + 1)) {
        bool covered = false;
        // Goes on through the remaining entries after one has covered the name. Stopping early
        // would leave other entries that cover it unmarked, and they would be reported as no
        // longer needed.
        for (std::size_t e = 0; e < allowed.entries.size(); ++e) {
            const std::string& piece = allowed.entries[e].text;
            // An empty piece can cover nothing, so it is never marked as seen.
            if (piece.empty())
                continue;
            // A piece found at q covers the name at p when q <= p < q + its length. In "Run for
            // Windows" the name is at 8 and the piece "for Windows" at 4 with length 11, so 8 < 15
            // holds. Searching on from q + 1 also finds overlapping occurrences.
            for (std::size_t q = text.find(piece); q != std::string_view::npos && q <= p;
                 q = text.find(piece, q + 1))
                if (p < q + piece.size()) {
                    covered = true;
                    seen.insert(e);
                    break;
                }
        }
        if (!covered)
            return false;
    }
    return true;
}

} // namespace

// Steps over both braces after a match: "{} of {}" is found at 0 and 6 and gives 2. Placeholders
// with a name inside are left to `named_placeholders`.
std::size_t positional_placeholders(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t p = text.find("{}"); p != std::string_view::npos; p = text.find("{}", p + 2))
        ++n;
    return n;
}

// Returns the placeholders with their braces, in text order and with repeats kept, so a caller
// that ignores order must sort them. A name consists of letters, digits and underscores and does
// not start with a digit: "{count}" is taken, "{}" and "{0}" are not.
std::vector<std::string> named_placeholders(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t p = text.find('{'); p != std::string_view::npos; p = text.find('{', p + 1)) {
        std::size_t q = p + 1;
        // The cast matters for UTF-8 text: bytes above 127 may be negative as char, and passing
        // those to isalnum is undefined.
        while (q < text.size() && (std::isalnum(static_cast<unsigned char>(text[q])) != 0 || text[q] == '_'))
            ++q;
        if (q > p + 1 && q < text.size() && text[q] == '}' &&
            std::isdigit(static_cast<unsigned char>(text[p + 1])) == 0)
            out.emplace_back(text.substr(p, q - p + 1));
    }
    return out;
}

// True for one or more modifiers followed by something without a space. "Ctrl+Shift+S" loses both
// modifiers and leaves "S", so it counts. "Ctrl+" leaves nothing and "Ctrl+click here" contains a
// space, so neither does. Case matters.
bool is_shortcut_text(std::string_view text) {
    static constexpr std::string_view modifiers[] = {"Ctrl+", "Shift+", "Alt+", "Win+", "Super+", "Cmd+"};
    bool any = false;
    // Repeats until a pass removes nothing, because modifiers may come in another order than the
    // array. "Shift+Ctrl+S" needs a second pass to lose its "Ctrl+".
    for (bool again = true; again;) {
        again = false;
        for (const std::string_view m : modifiers)
            if (text.starts_with(m)) {
                text.remove_prefix(m.size());
                any = again = true;
            }
    }
    return any && !text.empty() && text.find(' ') == std::string_view::npos;
}

// Works in both directions, from the code to the rows and from the rows to the code, then looks
// for stale entries in the unused list. The first loop has to come first because it fills `uses`,
// which the other two read.
std::vector<Problem> check_rows_used(std::span<const Table> tables, const Extracted& code,
                                     const Lists& lists) {
    std::vector<Problem> out;
    const auto keys = row_keys(tables);
    std::map<std::string, std::size_t, std::less<>> uses;
    for (const KeyUse& use : code.keys) {
        // Counts the use and skips repeats in one step, so a text used in ten places is reported
        // at the first only. Empty texts are not counted at all.
        if (use.text.empty() || uses[use.text]++ > 0)
            continue;
        // Tested before the missing row, so nobody is told to add a row for a text that must not
        // be translated.
        if (const ListEntry* never = find_entry(lists.never, use.text))
            out.push_back({at(use.file, use.line), shown(use.text) + " is shown untranslated (" +
                                                       never->reason + "): take it out of i18n::tr"});
        else if (!keys.contains(use.text))
            out.push_back({at(use.file, use.line), "no row for " + shown(use.text)});
    }
    for (const Table& t : tables)
        for (const TableRow& r : t.rows)
            if (!r.cells.empty() && !uses.contains(r.key()) && !find_entry(lists.unused, r.key()))
                out.push_back({at(t.name, r.line),
                               shown(r.key()) + " is used by no code: remove the row, or list it in " +
                                   std::string(unused_list_name) + " with the reason to keep it"});
    // An entry is stale when its row is gone or when code uses the text again. The missing row is
    // tested first, so an entry gives one problem at most.
    for (const ListEntry& e : lists.unused.entries)
        if (!keys.contains(e.text))
            out.push_back({at(lists.unused.name, e.line), shown(e.text) + " names no row"});
        else if (uses.contains(e.text))
            out.push_back({at(lists.unused.name, e.line),
                           shown(e.text) + " is used by the code now: take it off the list"});
    return out;
}

std::vector<Problem> check_unique_keys(std::span<const Table> tables) {
    std::vector<Problem> out;
    std::map<std::string, std::string, std::less<>> first;
    for (const Table& t : tables)
        for (const TableRow& r : t.rows) {
            if (r.cells.empty())
                continue;
            // emplace keeps the value already there, so a third copy of a key also points back to
            // the first place. The map spans all tables, which finds duplicates between two files
            // as well.
            const auto [it, fresh] = first.emplace(r.key(), at(t.name, r.line));
            if (!fresh)
                out.push_back({at(t.name, r.line), shown(r.key()) + " is a key already, at " + it->second});
        }
    return out;
}

// A key is refused if the never list names it or if it looks like a shortcut. An entry in the
// identical list lets a shortcut-like key stay, but does not override the never list.
std::vector<Problem> check_never_keys(std::span<const Table> tables, const Lists& lists) {
    std::vector<Problem> out;
    for (const Table& t : tables)
        for (const TableRow& r : t.rows) {
            if (r.cells.empty())
                continue;
            if (const ListEntry* never = find_entry(lists.never, r.key()))
                out.push_back({at(t.name, r.line), shown(r.key()) + " is shown untranslated (" +
                                                       never->reason + "): it must not be a key"});
            else if (is_shortcut_text(r.key()) && !find_entry(lists.identical, r.key()))
                out.push_back(
                    {at(t.name, r.line),
                     shown(r.key()) + " is a shortcut text, shown as it stands: it must not be a key"});
        }
    return out;
}

std::vector<Problem> check_cells(std::span<const Table> tables) {
    std::vector<Problem> out;
    for (const Table& t : tables)
        for (const TableRow& r : t.rows) {
            // The column number picks the language code below, so a row of the wrong length is
            // reported and left. The message spells out 16 while the test uses `column_count`;
            // change them together.
            if (r.cells.size() != column_count) {
                out.push_back(
                    {at(t.name, r.line), std::to_string(r.cells.size()) + " cells where a row has 16" +
                                             (r.cells.size() > column_count ? " (a tab too many?)" : "")});
                continue;
            }
            std::vector<std::string> empty;
            for (std::size_t c = 0; c < r.cells.size(); ++c)
                if (r.cells[c].empty())
                    empty.emplace_back(i18n::LANGUAGE_CODES[c]);
            // With everything but one cell empty, one plain message replaces a list of fifteen
            // language codes.
            if (empty.size() == column_count - 1)
                out.push_back({at(t.name, r.line), shown(r.key()) + " is not translated yet"});
            else if (!empty.empty())
                out.push_back({at(t.name, r.line), shown(r.key()) + " has empty cells: " + join(empty)});
        }
    return out;
}

// Holds each filled cell after the first against the key: the number of "{}", the named
// placeholders, and the spaces at both ends. One cell can give several problems.
std::vector<Problem> check_placeholders(std::span<const Table> tables) {
    std::vector<Problem> out;
    for (const Table& t : tables)
        for (const TableRow& r : t.rows) {
            if (r.cells.empty())
                continue;
            const std::string& key = r.key();
            const std::size_t positional = positional_placeholders(key);
            std::vector<std::string> named = named_placeholders(key);
            // Sorted on both sides so that a translation may reorder the names: "{count} of
            // {total}" agrees with "{total}: {count}". Repeats still count, so using a name twice
            // where the key has it once is a problem.
            std::sort(named.begin(), named.end());
            // Bounded by both sizes: a short row is checked as far as it goes, and a long one
            // stops before the language codes run out.
            for (std::size_t c = 1; c < r.cells.size() && c < column_count; ++c) {
                const std::string& cell = r.cells[c];
                // An empty cell is a missing translation, which `check_cells` reports; comparing
                // it here would add noise.
                if (cell.empty())
                    continue;
                const std::string lang(i18n::LANGUAGE_CODES[c]);
                const std::string where = at(t.name, r.line);
                if (positional_placeholders(cell) != positional)
                    out.push_back({where, lang + " " + shown(cell) + " has " +
                                              std::to_string(positional_placeholders(cell)) +
                                              " \"{}\" where " + shown(key) + " has " +
                                              std::to_string(positional)});
                std::vector<std::string> cell_named = named_placeholders(cell);
                std::sort(cell_named.begin(), cell_named.end());
                if (cell_named != named)
                    out.push_back({where, lang + " " + shown(cell) + " has the placeholders " +
                                              join(cell_named) + " where " + shown(key) + " has " +
                                              join(named)});
                // Compared character for character, so a tab in place of a space is a difference
                // too.
                if (leading_space(cell) != leading_space(key))
                    out.push_back({where, lang + " " + shown(cell) + " starts with " +
                                              spaces_named(leading_space(cell)) + " where " + shown(key) +
                                              " starts with " + spaces_named(leading_space(key))});
                if (trailing_space(cell) != trailing_space(key))
                    out.push_back({where, lang + " " + shown(cell) + " ends with " +
                                              spaces_named(trailing_space(cell)) + " where " + shown(key) +
                                              " ends with " + spaces_named(trailing_space(key))});
            }
        }
    return out;
}

std::vector<Problem> check_identical(std::span<const Table> tables, const Lists& lists) {
    std::vector<Problem> out;
    const auto keys = row_keys(tables);
    std::set<std::string, std::less<>> translated; // rows with a cell other than their key
    for (const Table& t : tables)
        for (const TableRow& r : t.rows) {
            // A row of the wrong length proves nothing about being the same in every language, so
            // it goes into neither group.
            if (r.cells.size() != column_count)
                continue;
            // Starts after the first cell, which holds the key. An empty cell differs from the
            // key, so a row with missing translations is not reported as identical.
            const bool same = std::all_of(r.cells.begin() + 1, r.cells.end(),
                                          [&](const std::string& c) { return c == r.key(); });
            if (!same)
                translated.insert(r.key());
            else if (!find_entry(lists.identical, r.key()))
                out.push_back({at(t.name, r.line),
                               shown(r.key()) +
                                   " reads the same in every language: translate it, or list it in " +
                                   std::string(identical_list_name) + " with the reason"});
        }
    for (const ListEntry& e : lists.identical.entries)
        if (!keys.contains(e.text))
            out.push_back({at(lists.identical.name, e.line), shown(e.text) + " names no row"});
        else if (translated.contains(e.text))
            out.push_back({at(lists.identical.name, e.line),
                           shown(e.text) + " is translated now: take it off the list"});
    return out;
}

std::vector<Problem> check_windows_names(std::span<const Table> tables, const Extracted& code,
                                         const Lists& lists) {
    std::vector<Problem> out;
    // Indexes of the windows entries that covered something, gathered over all tables and code
    // texts. The last loop reads it, so it must stay after both scans.
    std::set<std::size_t> seen;
    const std::string names = " names " + std::string(windows_word);
    const std::string advice =
        ": say what the program does on this system instead, or list the occurrence in " +
        std::string(windows_list_name) + " with the reason it stays";
    for (const Table& t : tables)
        for (const TableRow& r : t.rows) {
            std::vector<std::string> naming; // the languages whose cell names it
            // Looks at the key's own column too, since the name can stand in the original text as
            // well as in a translation. The row gets one problem that names all the languages
            // concerned.
            for (std::size_t c = 0; c < r.cells.size() && c < column_count; ++c)
                if (!windows_allowed(r.cells[c], lists.windows, seen))
                    naming.emplace_back(i18n::LANGUAGE_CODES[c]);
            if (!naming.empty())
                out.push_back(
                    {at(t.name, r.line), shown(r.key()) + names + " (" + join(naming) + ")" + advice});
        }
    for (const KeyUse& use : code.windows_texts)
        if (!windows_allowed(use.text, lists.windows, seen))
            out.push_back({at(use.file, use.line), shown(use.text) + names + advice});
    // An entry is needed if it covered a name anywhere, in a table cell or in a code text; the
    // rest are reported.
    for (std::size_t e = 0; e < lists.windows.entries.size(); ++e)
        if (!seen.contains(e))
            out.push_back({at(lists.windows.name, lists.windows.entries[e].line),
                           shown(lists.windows.entries[e].text) + " allows no occurrence of " + windows_word +
                               " any more: take it off the list"});
    return out;
}

std::vector<Problem> check_lists(const Lists& lists) {
    std::vector<Problem> out;
    // An empty reason is caught as well as a blank one, because all_of is true for an empty range.
    for (const List* list : {&lists.unused, &lists.identical, &lists.never, &lists.windows})
        for (const ListEntry& e : list->entries)
            if (std::all_of(e.reason.begin(), e.reason.end(), [](char c) { return is_space(c); }))
                out.push_back({at(list->name, e.line), shown(e.text) + " is listed without a reason"});
    return out;
}

} // namespace zevo::i18n_tool
