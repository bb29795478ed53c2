/*
 * Steps through an XML text with libxml2's streaming reader and reduces its node types to a few
 * events. Callers loop on next() and query the other methods about the node it stopped at, so
 * those need a successful next() first. When no reader could be made, next() reports Error from
 * the first call.
 */
#include "zevo-core/pptx/xml_walk.hpp"

#include <libxml/xmlreader.h>

#include <climits>
#include <mutex>

namespace zevo::pptx {

namespace {

// Malformed parts are expected input; the walk reports them by ending.
void ignore_error(void*, const char*, xmlParserSeverities, xmlTextReaderLocatorPtr) {}

const char* chars(const xmlChar* text) {
    return reinterpret_cast<const char*>(text);
}

} // namespace

void XmlWalk::Closer::operator()(_xmlTextReader* reader) const {
    xmlFreeTextReader(reader);
}

XmlWalk::XmlWalk(std::string_view text) {
    // The library's global tables must be set up once before readers run on
    // several threads.
    static std::once_flag initialised;
    std::call_once(initialised, xmlInitParser);
    // The library takes the length as an int, so a longer text leaves the reader unset instead of
    // being cut short.
    if (text.size() > static_cast<std::size_t>(INT_MAX))
        return;
    // Naming the encoding here overrides the one in the XML declaration.
    reader_.reset(xmlReaderForMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (reader_)
        xmlTextReaderSetErrorHandler(reader_.get(), ignore_error, nullptr);
}

XmlWalk::Event XmlWalk::next() {
    if (!reader_)
        return Event::Error;
    // libxml2 returns 1 for a node, 0 at the end of the document and a negative value on a parse
    // error.
    int status = xmlTextReaderRead(reader_.get());
    if (status == 0)
        return Event::Done;
    if (status < 0)
        return Event::Error;
    switch (xmlTextReaderNodeType(reader_.get())) {
    case XML_READER_TYPE_ELEMENT:
        return Event::Start;
    case XML_READER_TYPE_END_ELEMENT:
        return Event::End;
    case XML_READER_TYPE_TEXT:
    case XML_READER_TYPE_WHITESPACE:
    case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
        return Event::Text;
    default:
        return Event::Other;
    }
}

// The view points into memory owned by the reader, so copy it before calling next() again.
std::string_view XmlWalk::name() const {
    const xmlChar* name = xmlTextReaderConstName(reader_.get());
    return name ? std::string_view(chars(name)) : std::string_view();
}

bool XmlWalk::is_empty_element() const {
    // The library can also return -1 for an error, which must not count as true.
    return xmlTextReaderIsEmptyElement(reader_.get()) == 1;
}

std::optional<std::string> XmlWalk::attribute(const char* qualified_name) const {
    xmlChar* value =
        xmlTextReaderGetAttribute(reader_.get(), reinterpret_cast<const xmlChar*>(qualified_name));
    // Null means the attribute is absent; one written as "" gives an empty string instead.
    if (!value)
        return std::nullopt;
    // The library hands over its own allocation, so it is copied before being released with
    // xmlFree.
    std::string result(chars(value));
    xmlFree(value);
    return result;
}

// As with name(), the view must be copied if it has to outlive the current event.
std::string_view XmlWalk::text() const {
    const xmlChar* value = xmlTextReaderConstValue(reader_.get());
    return value ? std::string_view(chars(value)) : std::string_view();
}

} // namespace zevo::pptx
