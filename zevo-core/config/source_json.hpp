// JSON forms of sources and the source library. A source is internally
// tagged by `type`; the Screen, Window and Colour payloads are the records
// ScreenTarget, WindowTarget and Rgb themselves, written into the source's
// own object.
#pragma once

#include "zevo-base/json/compiled.hpp"
#include "zevo-base/json/record.hpp"
#include "zevo-base/json/tagged.hpp"
#include "zevo-core/color_json.hpp"
#include "zevo-core/config/layer_json.hpp"
#include "zevo-core/config/source.hpp"
#include "zevo-core/config/source_library.hpp"

namespace zevo::json {

// Every key may be left out: a camera with the starting values is `type`
// alone.
template <>
inline constexpr auto description<CameraSource> =
    variant_record("Source::Camera", defaulted("blur", &CameraSource::blur),
                   defaulted("smart_zoom", &CameraSource::smart_zoom),
                   defaulted("smart_zoom_amount", &CameraSource::smart_zoom_amount));

template <>
inline constexpr auto description<ScreenTarget> = record(
    "ScreenTarget", optional("device", &ScreenTarget::device), required("cursor", &ScreenTarget::cursor));

template <>
inline constexpr auto description<WindowTarget> =
    record("WindowTarget", required("title", &WindowTarget::title), required("exe", &WindowTarget::exe));

template <>
inline constexpr auto description<WebSource> = variant_record(
    "Source::Web", required("url", &WebSource::url), required("orientation", &WebSource::orientation));

template <>
inline constexpr auto description<ImageSource> =
    variant_record("Source::Image", optional("path", &ImageSource::path));

// The slide number is a machine word in the stored form.
template <>
inline constexpr auto description<PowerPointSource> =
    variant_record("Source::PowerPoint", optional("path", &PowerPointSource::path),
                   with_codec<UsizeCodec>(defaulted("slide", &PowerPointSource::slide)));

template <>
inline constexpr auto tagged_description<Source> =
    tagged("Source", "Camera", "Screen", "Window", "Web", "Colour", "Image", "PowerPoint");
template <> struct Codec<Source> : CompiledCodec<Source> {};
extern template struct CompiledCodec<Source>;

template <>
inline constexpr auto description<NamedSource> =
    record("NamedSource", required("id", &NamedSource::id), required("name", &NamedSource::name),
           required("source", &NamedSource::source), defaulted("letterbox", &NamedSource::letterbox),
           defaulted("flip_h", &NamedSource::flip_h), defaulted("flip_v", &NamedSource::flip_v),
           defaulted("rotate", &NamedSource::rotate), defaulted("crop", &NamedSource::crop));
template <> struct Codec<NamedSource> : CompiledCodec<NamedSource> {};
extern template struct CompiledCodec<NamedSource>;

template <>
inline constexpr auto description<SourceLibrary> =
    record("SourceLibrary", defaulted("sources", &SourceLibrary::sources),
           defaulted("next_id", &SourceLibrary::next_id));
template <> struct Codec<SourceLibrary> : CompiledCodec<SourceLibrary> {};
extern template struct CompiledCodec<SourceLibrary>;

} // namespace zevo::json
