/*
 * Produces the picture for one moment of a scene change. The shorter overload looks up the
 * processor count and passes everything to the longer one, which sizes the output, answers
 * unusable inputs with a plain result, eases the progress and then switches on the kind. Wipe,
 * Blinds and Zoom prepare their shared values before their row functions are split into bands, as
 * Fade's are too; the bars and stinger kinds are called once for the whole picture.
 */
#include "zevo-core/transition/render.hpp"

#include "zevo-core/transition/bands.hpp"
#include "zevo-core/transition/rows.hpp"

#include <algorithm>
#include <cmath>
#include <thread>

namespace zevo::transition {

using namespace detail;

namespace {

// Smoothstep, flat at both ends: 0.25 becomes 0.0625 * 2.5 = 0.15625. NaN is replaced first
// because std::clamp would let it through.
float eased(float progress) {
    const float t = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

void render(const Transition& transition, const RgbaImage& from, const RgbaImage& to, float progress,
            const RgbaImage* logo, RgbaImage& out) {
    render(transition, from, to, progress, logo, out, std::thread::hardware_concurrency());
}

void render(const Transition& t, const RgbaImage& from, const RgbaImage& to, float progress,
            const RgbaImage* logo, RgbaImage& out, unsigned processors) {
    if (out.width != to.width || out.height != to.height || out.pixels.size() != to.pixels.size())
        out = RgbaImage::make(to.width, to.height);
    const std::size_t bytes = RgbaImage::byte_size(to.width, to.height);
    if (to.pixels.size() != bytes)
        return; // a malformed picture: `out` stays cleared
    // With no outgoing picture of equal size there is nothing to blend, so the incoming one is
    // shown at once. Past this point both sources have the same layout and are not empty.
    if (from.width != to.width || from.height != to.height || from.pixels.size() != bytes || bytes == 0) {
        out.pixels = to.pixels;
        return;
    }
    const float s = eased(progress);
    const Pictures p{from, to, out};
    const std::uint32_t w = to.width;
    const std::uint32_t h = to.height;
    auto in_bands = [&](auto rows) { run_in_bands(h, processors, rows); };
    switch (t.kind) {
    // A cut shows the incoming picture at any progress, even 0.
    case TransitionKind::Cut:
        out.pixels = to.pixels;
        break;
    case TransitionKind::Fade:
        if (t.via)
            in_bands(
                [&, via = *t.via](std::uint32_t r0, std::uint32_t n) { fade_via_rows(p, via, s, r0, n); });
        else
            in_bands([&](std::uint32_t r0, std::uint32_t n) { fade_rows(p, s, r0, n); });
        break;
    case TransitionKind::Wipe: {
        const Wipe wipe = make_wipe(t.direction, w, h, s);
        in_bands([&](std::uint32_t r0, std::uint32_t n) { wipe_rows(p, wipe, r0, n); });
        break;
    }
    case TransitionKind::Blinds: {
        const Blinds blinds = make_blinds(t.direction, t.blinds, w, h, s);
        in_bands([&](std::uint32_t r0, std::uint32_t n) { blinds_rows(p, blinds, r0, n); });
        break;
    }
    case TransitionKind::Zoom: {
        // Built here, before any worker starts; each rendering thread keeps
        // the lists' memory from one step to the next. The workers see them
        // through the reference (by its name they would see their own).
        thread_local Zoom kept;
        Zoom& zoom = kept;
        make_zoom(zoom, t, w, h, s);
        in_bands([&](std::uint32_t r0, std::uint32_t n) { zoom_rows(p, zoom, r0, n); });
        break;
    }
    case TransitionKind::Bars:
        bars(p, t, s);
        break;
    case TransitionKind::StingerSweep:
        stinger_sweep(p, t, s, logo);
        break;
    case TransitionKind::StingerBurst:
        stinger_burst(p, t, s, logo);
        break;
    }
}

} // namespace zevo::transition
