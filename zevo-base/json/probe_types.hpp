// Small record types that use every kind of field the descriptions offer.
// The check tool reads them until the settings types take their place, and
// the tests of the JSON module drive the readers and writers through them.
#pragma once

#include "zevo-base/json/enum.hpp"
#include "zevo-base/json/record.hpp"
#include "zevo-base/json/tagged.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace zevo::json::probe {

// A key chord, shaped like the hotkey record.
struct Chord {
    // All four keys are required, so a read that lacks one fails and these initialisers show only
    // in a Chord built in code.
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    std::uint32_t vk = 0;
    bool operator==(const Chord&) const = default;
};

// The generic reader takes records as arrays too, in declaration order: [0, 177, 64] reads as r 0,
// g 177, b 64.
struct Swatch {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Swatch&) const = default;
};

// Values must run from 0 without gaps, because a name's position in the list is cast to the
// enumeration: "Contain" is at 1 and so becomes Fit::Contain.
enum class Fit { Fill, Contain, Stretch };
enum class Zoom { In, Out };

struct Picture {
    std::string path;
    bool operator==(const Picture&) const = default;
};
struct Page {
    std::string url;
    Zoom zoom = Zoom::In;
    std::optional<std::string> note;
    bool operator==(const Page&) const = default;
};
// Needs its comparison even without fields, since comparing two Feed variants requires it of every
// alternative.
struct Plain {
    bool operator==(const Plain&) const = default;
};
using Feed = std::variant<Picture, Page, Plain>;

// One field of each kind, with required, optional and defaulted keys.
struct Panel {
    std::string name;
    std::uint8_t level = 0;
    // This 0 holds only for a Panel built in code; a read object without the key gets 8080 from
    // the description.
    std::uint16_t port = 0;
    std::uint64_t stamp = 0;
    float scale = 1.0f;
    double ratio = 0.5;
    std::optional<std::string> label;
    std::optional<std::uint64_t> owner;
    Fit fit = Fit::Fill;
    Swatch colour{0, 177, 64};
    std::optional<Chord> key;
    std::vector<std::string> order;
    // Described as defaulted and not as optional, which lets the array form end before it.
    std::optional<std::pair<float, float>> pos;
    std::map<std::string, bool> open;
    std::vector<Swatch> bars;
    // Named explicitly because a variant otherwise starts with its first alternative, here
    // Picture.
    Feed feed = Plain{};
    // The description repeats this 4.0; change both together, or a missing key and a Panel built
    // in code will disagree.
    float gap = 4.0f;
    bool operator==(const Panel&) const = default;
};

} // namespace zevo::json::probe

namespace zevo::json {

template <>
inline constexpr auto description<probe::Chord> =
    record("Chord", required("ctrl", &probe::Chord::ctrl), required("alt", &probe::Chord::alt),
           required("shift", &probe::Chord::shift), required("vk", &probe::Chord::vk));

template <>
inline constexpr auto description<probe::Swatch> =
    record("Swatch", required("r", &probe::Swatch::r), required("g", &probe::Swatch::g),
           required("b", &probe::Swatch::b));

// The order must match the enumerators, as reading and writing both go by position.
template <> inline constexpr auto enum_names<probe::Fit> = names("Fill", "Contain", "Stretch");
template <> inline constexpr auto enum_names<probe::Zoom> = names("In", "Out");

// variant_record changes only how errors name the type: "struct variant Feed::Picture" instead of
// "struct ...".
template <>
inline constexpr auto description<probe::Picture> =
    variant_record("Feed::Picture", required("path", &probe::Picture::path));
template <>
inline constexpr auto description<probe::Page> =
    variant_record("Feed::Page", required("url", &probe::Page::url), defaulted("zoom", &probe::Page::zoom),
                   optional("note", &probe::Page::note));
// The type is given explicitly because there is no field to deduce it from.
template <> inline constexpr auto description<probe::Plain> = empty_record<probe::Plain>("Feed::Plain");
template <>
inline constexpr auto tagged_description<probe::Feed> = tagged("Feed", "Picture", "Page", "Plain");

// The order here is the order of writing and of the array form. An array must reach "key", the
// last optional field, at index 10: eleven elements are enough, and the six fields from "order" on
// then take their defaults.
template <>
inline constexpr auto description<probe::Panel> =
    record("Panel", required("name", &probe::Panel::name), required("level", &probe::Panel::level),
           defaulted("port", &probe::Panel::port, std::uint16_t{8080}),
           defaulted("stamp", &probe::Panel::stamp), required("scale", &probe::Panel::scale),
           defaulted("ratio", &probe::Panel::ratio), optional("label", &probe::Panel::label),
           optional("owner", &probe::Panel::owner), defaulted("fit", &probe::Panel::fit),
           defaulted("colour", &probe::Panel::colour), optional("key", &probe::Panel::key),
           defaulted("order", &probe::Panel::order), defaulted("pos", &probe::Panel::pos),
           defaulted("open", &probe::Panel::open), defaulted("bars", &probe::Panel::bars),
           defaulted("feed", &probe::Panel::feed), defaulted("gap", &probe::Panel::gap, 4.0f));

} // namespace zevo::json
