// A pull reader over one XML part: start tags (an empty-element tag is a start
// without a following end), end tags and text, with entities resolved. No
// network access, no external entities.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct _xmlTextReader;

namespace zevo::pptx {

class XmlWalk {
public:
    enum class Event { Start, End, Text, Other, Done, Error };

    explicit XmlWalk(std::string_view text);

    Event next();
    // Qualified name (prefix as written) of the current start or end tag.
    std::string_view name() const;
    bool is_empty_element() const;
    std::optional<std::string> attribute(const char* qualified_name) const;
    // Text of the current text event.
    std::string_view text() const;

private:
    struct Closer {
        void operator()(_xmlTextReader* reader) const;
    };
    std::unique_ptr<_xmlTextReader, Closer> reader_;
};

} // namespace zevo::pptx
