/*
 * Turns a presentation archive into a deck: slide size first, then the slide parts in numeric
 * order, each parsed with its relationships, and last the bytes of the pictures. The small readers
 * treat a missing part as empty or default, so after reading, `open` asks the archive itself
 * whether a stop or an oversized entry was the cause. Stated sizes are checked in batches before
 * the parts are read. Any failure gives up the whole deck, except that a single unreadable picture
 * is just dropped.
 */
#include "zevo-core/pptx/archive.hpp"
#include "zevo-core/pptx/deck.hpp"
#include "zevo-core/pptx/limits.hpp"
#include "zevo-core/pptx/numbers.hpp"
#include "zevo-core/pptx/slide_xml.hpp"
#include "zevo-core/pptx/xml_walk.hpp"

#include <algorithm>
#include <charconv>

namespace zevo::pptx {

namespace {

struct SlideSize {
    std::int64_t width = default_width_emu;
    std::int64_t height = default_height_emu;
};

// Falls back to the default size when the part is missing, ends or breaks off before a usable
// p:sldSz. Both sides must parse; one good side alone is not used.
SlideSize read_slide_size(Archive& archive) {
    auto text = read_entry_text(archive, "ppt/presentation.xml");
    if (!text)
        return {};
    XmlWalk xml(*text);
    for (;;) {
        auto event = xml.next();
        if (event == XmlWalk::Event::Done || event == XmlWalk::Event::Error)
            return {};
        if (event != XmlWalk::Event::Start || xml.name() != "p:sldSz")
            continue;
        auto cx = xml.attribute("cx");
        auto cy = xml.attribute("cy");
        auto width = cx ? parse_integer(*cx) : std::nullopt;
        auto height = cy ? parse_integer(*cy) : std::nullopt;
        if (width && height)
            return {*width, *height};
    }
}

// The number of a slide entry "ppt/slides/slide{N}.xml", N fitting 32 bits.
std::optional<std::uint32_t> slide_number(std::string_view name) {
    constexpr std::string_view prefix = "ppt/slides/slide";
    constexpr std::string_view suffix = ".xml";
    // The length test keeps the subtraction below from wrapping around. For
    // "ppt/slides/slide12.xml" it leaves 22 - 16 - 4 = 2 characters, "12".
    if (name.size() < prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
        return std::nullopt;
    std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint32_t number = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // A number too large for 32 bits sets `error`, and the entry is then not taken as a slide.
    if (error != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    return number;
}

std::vector<std::string> slide_entries(const Archive& archive) {
    std::vector<std::pair<std::uint32_t, std::string>> slides;
    for (std::size_t i = 0; i < archive.entry_count(); ++i) {
        auto name = archive.openable_entry_name(i);
        if (!name)
            continue;
        if (auto number = slide_number(*name))
            slides.emplace_back(*number, std::move(*name));
    }
    // Sorts by number, so slide10 comes after slide2, where a text sort would put it before.
    // Entries with equal numbers, such as slide1 and slide01, are both kept in archive order.
    std::stable_sort(slides.begin(), slides.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (auto& slide : slides)
        names.push_back(std::move(slide.second));
    return names;
}

std::string oversized_error(const std::string& entry) {
    return "a part inside that file is too large to read (" + entry + ")";
}

// "ppt/slides/slide3.xml" becomes "ppt/slides/_rels/slide3.xml.rels".
std::string relationships_name(const std::string& slide_name) {
    auto slash = slide_name.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : slide_name.substr(0, slash);
    std::string file = slash == std::string::npos ? slide_name : slide_name.substr(slash + 1);
    return folder + "/_rels/" + file + ".rels";
}

// Without the relationships part the map is empty, so the slide still parses but none of its
// picture references resolve.
RelationshipMap read_relationships(Archive& archive, const std::string& slide_name) {
    auto text = read_entry_text(archive, relationships_name(slide_name));
    return text ? parse_relationships(*text) : RelationshipMap{};
}

// Fills the picture items of one slide with their bytes; a picture whose
// entry cannot be read is left out.
void read_pictures(Archive& archive, ParsedSlide& parsed) {
    // Unread pictures are only marked here and removed afterwards, since erasing at once would
    // shift the indexes in `parsed.pictures`. After this call those indexes may no longer match
    // the items.
    std::vector<bool> unread(parsed.slide.items.size(), false);
    for (const auto& [index, entry] : parsed.pictures)
        if (auto bytes = read_entry_bytes(archive, entry))
            std::get<Picture>(parsed.slide.items[index]).bytes = std::move(*bytes);
        else
            unread[index] = true;
    std::vector<SlideItem> kept;
    kept.reserve(parsed.slide.items.size());
    for (std::size_t i = 0; i < parsed.slide.items.size(); ++i)
        if (!unread[i])
            kept.push_back(std::move(parsed.slide.items[i]));
    parsed.slide.items = std::move(kept);
}

} // namespace

Result<Deck> open(const std::string& path, std::stop_token stop) {
    auto archive = Archive::open(path, stop);
    if (!archive) {
        if (archive.error().not_zip)
            return fail("that doesn't look like a .pptx file (it isn't a zip archive)");
        return fail("couldn't open the file: " + archive.error().system_text);
    }
    const auto stopped = [&] { return stop.stop_requested(); };

    SlideSize size = read_slide_size(*archive);
    // A stop is tested before the other outcomes, so a cancelled run reports "stopped" and not
    // some error that follows from the cancelled read.
    if (stopped())
        return fail("stopped");
    // Needed because an oversized presentation part would otherwise pass silently as the default
    // slide size.
    if (archive->oversized_entry())
        return fail(oversized_error(*archive->oversized_entry()));
    if (auto problem = slide_size_problem(size.width, size.height))
        return fail(*problem);

    std::vector<std::string> names = slide_entries(*archive);
    if (names.empty())
        return fail("no slides found inside that file");

    // The caps are checked on the sizes the archive states before a part is
    // inflated: first for every slide part, then for every picture they show.
    std::vector<std::string> slide_parts;
    for (const std::string& name : names) {
        slide_parts.push_back(relationships_name(name));
        slide_parts.push_back(name);
    }
    if (auto over = archive->first_over_cap(slide_parts))
        return fail(oversized_error(*over));

    std::vector<ParsedSlide> parsed;
    parsed.reserve(names.size());
    for (const std::string& name : names) {
        RelationshipMap relationships = read_relationships(*archive, name);
        // A slide that can't be read is parsed as empty text, so it keeps its place in the deck.
        std::string xml = read_entry_text(*archive, name).value_or(std::string());
        if (stopped())
            return fail("stopped");
        if (archive->oversized_entry())
            return fail(oversized_error(*archive->oversized_entry()));
        // The slide size goes along because text boxes without a size of their own are placed in
        // proportion to it.
        parsed.push_back(parse_slide_xml(xml, relationships, size.width, size.height));
    }

    // Collected over all slides before any picture is read, so one oversized picture on the last
    // slide fails at once.
    std::vector<std::string> picture_parts;
    for (const ParsedSlide& slide : parsed)
        for (const auto& picture : slide.pictures)
            picture_parts.push_back(picture.second);
    if (auto over = archive->first_over_cap(picture_parts))
        return fail(oversized_error(*over));

    Deck deck;
    deck.width_emu = size.width;
    deck.height_emu = size.height;
    deck.slides.reserve(parsed.size());
    for (ParsedSlide& slide : parsed) {
        // Runs before the item check, so a picture dropped as unreadable can't make the deck fail
        // for its size.
        read_pictures(*archive, slide);
        if (stopped())
            return fail("stopped");
        if (archive->oversized_entry())
            return fail(oversized_error(*archive->oversized_entry()));
        // The number is the position in the deck, counted from 1, not the one in the entry name:
        // with only slide3 and slide7 present, slide7 is reported as slide 2.
        if (auto problem = slide_items_problem(slide.slide, size.width, size.height, deck.slides.size() + 1))
            return fail(*problem);
        deck.slides.push_back(std::move(slide.slide));
    }
    return deck;
}

} // namespace zevo::pptx
