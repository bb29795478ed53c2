// Adding an element of any kind to the active scene: a library source (the
// main picture while the scene has none, then boxes of a split screen, then
// a layer), a layer, the frame border, the scene's name card or a note, in
// its default place or centred on a drop point, as one undo step "add-element"
// with the new element selected. Also the values every new source starts
// from, so that all the places that make sources make the same ones.
#pragma once

#include "zevo-app/app/editing.hpp"
#include "zevo-app/ui5/toolbars.hpp"
#include "zevo-core/config/layer.hpp"
#include "zevo-core/config/source.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zevo {
class App;
}

namespace zevo::add_element {

// What can be added; the element palette's tiles carry it as their drag
// payload.
using ElementKind = toolbars::PaletteElement;

// ---- The sources new entries start as --------------------------------------

// The kinds of source, in the order of Source's variants.
enum class SourceKind : std::uint8_t { Camera, Screen, Window, Web, Colour, Image, PowerPoint };
inline constexpr std::array<SourceKind, 7> source_kinds = {
    SourceKind::Camera, SourceKind::Screen, SourceKind::Window,    SourceKind::Web,
    SourceKind::Colour, SourceKind::Image,  SourceKind::PowerPoint};

SourceKind kind_of(const Source& source);
// What a new source of that kind starts as: nothing of another kind's
// settings carries over.
Source default_source(SourceKind kind);

// A web source made for one stream or room, with the code it was made for.
struct CodedSource {
    WebSource source;
    std::string code;
};
// A fresh stream of the remote-camera service, shown without sound or
// controls.
CodedSource remote_camera_source();
// A fresh room of the drawing page at `sketchpad_base`, shown as its view
// page. The program's own drawing room is not involved.
CodedSource sketchpad_source(std::string_view sketchpad_base);

// ---- Adding ------------------------------------------------------------------

// `rect` moved so that its centre lies on `point`, keeping at least 0.04 of
// the frame's width and height of it inside each edge; its size stays.
LayerRect rect_at_point(const LayerRect& rect, FramePoint point);

// Adds one element of `kind` (at `drop`, a point of the frame, when given).
// Without a drop point the new element is then moved sideways out from
// under the docked property inspector.
void add_element(App& app, ElementKind kind, std::optional<FramePoint> drop = std::nullopt);

// Puts `source` into the library (with `reuse`, an equal entry already
// there serves) and shows it in the active scene: as its main picture while
// it has none and no split screen, else as a new box of the split screen
// (a scene with a main picture becomes one), else, with four boxes, as an
// "Another source" layer named `name`.
void add_source_element(App& app, Source source, std::string_view name, bool reuse,
                        std::optional<FramePoint> drop = std::nullopt);

// Adds a new layer of that kind to the active scene and returns its id: a
// picture-like one in a square centred in the frame (or on the drop point),
// a text-like one where its kind puts it (or anchored to the drop point's
// quarter, or the centre).
std::uint64_t add_layer_of_kind(App& app, NewLayerKind kind, std::optional<FramePoint> drop = std::nullopt);

// Moves the current item (a box, a layer, the name card or a note) sideways
// so that the property inspector docked at its side of a central area of
// `canvas_area_rect`'s width does not cover it; an item too wide to fit
// beside it stays. The move is an "add-element" undo step of its own, which
// joins the addition's. True when it moved.
bool keep_clear_of_inspector(App& app);

} // namespace zevo::add_element
