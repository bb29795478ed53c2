// JSON forms of layers: the layer record, its visibility and placement, the
// internally tagged kind with its nine payloads, the media style and the
// records inside it.
#pragma once

#include "zevo-base/json/compiled.hpp"
#include "zevo-base/json/enum.hpp"
#include "zevo-base/json/record.hpp"
#include "zevo-base/json/tagged.hpp"
#include "zevo-core/color_json.hpp"
#include "zevo-core/config/layer.hpp"
#include "zevo-core/config/layer_rect_json.hpp"
#include "zevo-core/overlay/style_json.hpp"

namespace zevo::json {

// Names stand in the order of the enumerators, here and in the lists below; a new enumerator needs
// its name at the same place.
template <> inline constexpr auto enum_names<Orientation> = names("Landscape", "Portrait");
template <> inline constexpr auto enum_names<TemperatureUnit> = names("Celsius", "Fahrenheit");
// "Colour", unlike the "Color" of the blank screen and the border.
template <> inline constexpr auto enum_names<BackgroundMode> = names("Blur", "Image", "Video", "Colour");

// All or nothing: a media style may leave out the whole crop and gets an uncut picture, but a crop
// that gives only "left" is an error.
template <>
inline constexpr auto description<Crop> =
    record("Crop", required("left", &Crop::left), required("right", &Crop::right),
           required("top", &Crop::top), required("bottom", &Crop::bottom));

// Without "rect", "fit" and "crop" the picture has no box of its own, uses Fill and is uncut. The
// scale and opacity initialisers never stand in for missing keys, so 0 as a scale comes from a
// file only if it is written there.
template <>
inline constexpr auto description<MediaStyle> =
    record("MediaStyle", required("scale", &MediaStyle::scale), required("opacity", &MediaStyle::opacity),
           defaulted("rect", &MediaStyle::rect), defaulted("fit", &MediaStyle::fit, Fit::Fill),
           defaulted("crop", &MediaStyle::crop));

// Missing keys take the initialisers: Blur, no paths, (0, 177, 64), 0.5.
template <>
inline constexpr auto description<BackgroundEffect> =
    record("BackgroundEffect", required("enabled", &BackgroundEffect::enabled),
           defaulted("mode", &BackgroundEffect::mode), required("strength", &BackgroundEffect::strength),
           defaulted("image_path", &BackgroundEffect::image_path),
           defaulted("video_path", &BackgroundEffect::video_path),
           defaulted("colour", &BackgroundEffect::colour), defaulted("feather", &BackgroundEffect::feather));

// A layer without this record is shown in all three output states, but a record that is present
// has to name all three.
template <>
inline constexpr auto description<Visibility> =
    record("Visibility", required("live", &Visibility::live), required("blanked", &Visibility::blanked),
           required("counting", &Visibility::counting));

// Only "rotate" may be missing; it then keeps the initialiser of the placement struct.
template <>
inline constexpr auto description<Placement> =
    record("Placement", required("anchor", &Placement::anchor), required("offset_x", &Placement::offset_x),
           required("offset_y", &Placement::offset_y), required("flip_h", &Placement::flip_h),
           required("flip_v", &Placement::flip_v), defaulted("rotate", &Placement::rotate));

// Every key is required, so the London initialisers serve new layers only and never complete a
// stored one. Unlike the other payloads, this one is described as a plain record under its own
// name, without the "LayerKind::" prefix.
template <>
inline constexpr auto description<TemperatureLayer> = record(
    "TemperatureLayer", required("latitude", &TemperatureLayer::latitude),
    required("longitude", &TemperatureLayer::longitude),
    required("location_label", &TemperatureLayer::location_label), required("unit", &TemperatureLayer::unit),
    required("format", &TemperatureLayer::format), required("refresh_mins", &TemperatureLayer::refresh_mins),
    required("placeholder", &TemperatureLayer::placeholder), required("style", &TemperatureLayer::style));

// A layer whose picture hasn't been chosen has no path, while its media style must still be given.
template <>
inline constexpr auto description<ImageLayer> = variant_record(
    "LayerKind::Image", optional("path", &ImageLayer::path), required("media", &ImageLayer::media));
// Without "blur" the effect is the initialiser, which is switched off. A "blur" that is present
// must itself hold "enabled" and "strength".
template <>
inline constexpr auto description<VideoLayer> =
    variant_record("LayerKind::Video", optional("path", &VideoLayer::path),
                   required("media", &VideoLayer::media), defaulted("blur", &VideoLayer::blur));
template <>
inline constexpr auto description<TextLayer> = variant_record(
    "LayerKind::Text", required("text", &TextLayer::text), required("style", &TextLayer::style));
// No time zone means local time, so that key can be absent; the format has no fallback here.
template <>
inline constexpr auto description<ClockLayer> =
    variant_record("LayerKind::Clock", required("format", &ClockLayer::format),
                   optional("timezone", &ClockLayer::timezone), required("style", &ClockLayer::style));
template <>
inline constexpr auto description<CountdownLayer> =
    variant_record("LayerKind::Countdown", required("format", &CountdownLayer::format),
                   required("style", &CountdownLayer::style));
template <>
inline constexpr auto description<ElapsedLayer> = variant_record(
    "LayerKind::Elapsed", required("format", &ElapsedLayer::format), required("style", &ElapsedLayer::style));
// An absent identifier means that no library entry is chosen.
template <>
inline constexpr auto description<SourceLayer> =
    variant_record("LayerKind::Source", optional("source_id", &SourceLayer::source_id),
                   required("media", &SourceLayer::media));
// `transparent` has a default but stands before the required `media`, so
// an array form still needs it.
template <>
inline constexpr auto description<WebLayer> =
    variant_record("LayerKind::Web", required("url", &WebLayer::url),
                   required("orientation", &WebLayer::orientation),
                   defaulted("transparent", &WebLayer::transparent), required("media", &WebLayer::media));

// These names follow the alternatives of LayerKind, not NewLayerKind: "Source" is at index 7 and
// "Web" at 8, the reverse of the picker's order. Swapping them here would pair each tag with the
// other's payload.
template <>
inline constexpr auto tagged_description<LayerKind> = tagged(
    "LayerKind", "Image", "Video", "Text", "Clock", "Countdown", "Elapsed", "Temperature", "Source", "Web");
// Declared ahead of the Layer description so that the layer's "kind" member uses this compiled
// codec; a specialisation has to be declared before its first use.
template <> struct Codec<LayerKind> : CompiledCodec<LayerKind> {};
// Suppresses implicit instantiation in the including sources; the single definition comes from
// layer_codec.cpp. Removing the matching line there would leave the linker without these
// functions.
extern template struct CompiledCodec<LayerKind>;

// A layer without "visibility" or "placement" gets the initialisers of those structs. "id" and
// "enabled" are required even though the struct initialises them, so a layer without an identifier
// is an error instead of becoming number 0.
template <>
inline constexpr auto description<Layer> =
    record("Layer", required("id", &Layer::id), required("name", &Layer::name),
           required("enabled", &Layer::enabled), defaulted("visibility", &Layer::visibility),
           defaulted("placement", &Layer::placement), required("kind", &Layer::kind));
template <> struct Codec<Layer> : CompiledCodec<Layer> {};
// Needs its counterpart in layer_codec.cpp, as for LayerKind. A changed description takes effect
// when that source is recompiled.
extern template struct CompiledCodec<Layer>;

} // namespace zevo::json
