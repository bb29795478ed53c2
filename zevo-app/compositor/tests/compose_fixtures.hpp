// Test support for the compositor: a worker feed that hands out fixed
// pictures and counts what is asked of it, and small solid pictures.
#pragma once

#include "zevo-app/compositor/source_feed.hpp"
#include "zevo-core/color.hpp"
#include "zevo-core/image.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zevo::testing {

// The pixel buffer is walked four bytes at a time, red, green, blue, alpha. Without a given alpha
// the picture is opaque.
inline RgbaImage solid(std::uint32_t w, std::uint32_t h, Rgb c, std::uint8_t alpha = 255) {
    RgbaImage img = RgbaImage::make(w, h);
    for (std::size_t i = 0; i < img.pixels.size(); i += 4) {
        img.pixels[i] = c.r;
        img.pixels[i + 1] = c.g;
        img.pixels[i + 2] = c.b;
        img.pixels[i + 3] = alpha;
    }
    return img;
}

// Left half one colour, right half the other.
inline RgbaImage halves(std::uint32_t w, std::uint32_t h, Rgb left, Rgb right) {
    // The whole picture starts in the left colour and the loop repaints columns from `w / 2` on.
    // An odd width gives the extra column to the right: at w = 5, columns 0 and 1 stay left and 2
    // to 4 turn right.
    RgbaImage img = solid(w, h, left);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = w / 2; x < w; ++x) {
            std::uint8_t* p = img.pixel(x, y);
            p[0] = right.r;
            p[1] = right.g;
            p[2] = right.b;
        }
    return img;
}

// Moves the picture into a const shared one, the form the feed's maps hold. To change what a feed
// shows, a test replaces the map entry.
inline SharedImage shared(RgbaImage img) {
    return std::make_shared<const RgbaImage>(std::move(img));
}

// Drops the alpha byte, so comparing the result says nothing about opacity.
inline Rgb rgb_at(const RgbaImage& img, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* p = img.pixel(x, y);
    return Rgb{p[0], p[1], p[2]};
}

// Tests fill the public maps and fields directly. A key that was not filled in gives null, which
// is how a test plays a source with no picture yet.
struct FakeFeed : publisher::SourceFeed {
    std::map<std::pair<std::optional<std::string>, bool>, SharedImage> screens;
    std::map<std::pair<std::string, std::string>, SharedImage> windows;
    // Mutable because `web_frame` is const. Repeats are kept, so the size is the number of
    // requests.
    mutable std::vector<cdp::WebKey> web_keys; // every page asked for
    std::map<std::string, SharedImage> webs;
    std::map<std::string, SharedImage> videos;
    std::map<std::pair<std::string, std::size_t>, SharedImage> slides;
    std::map<std::string, SharedImage> images;
    std::map<std::string, SharedMask> video_masks;
    SharedImage camera;
    SharedMask mask;
    std::optional<PersonBox> box;

    template <typename M, typename K> static SharedImage get(const M& m, const K& k) {
        auto it = m.find(k);
        return it == m.end() ? nullptr : it->second;
    }

    SharedImage screen_frame(const std::optional<std::string>& device, bool cursor) const override {
        return get(screens, std::make_pair(device, cursor));
    }
    SharedImage window_frame(const std::string& title, const std::string& exe) const override {
        return get(windows, std::make_pair(title, exe));
    }
    SharedImage web_frame(const cdp::WebKey& key) const override {
        web_keys.push_back(key);
        // Only the address picks the picture. Orientation and transparency are checked through
        // `web_keys` instead.
        return get(webs, key.url);
    }
    SharedImage video_frame(const std::string& path) const override { return get(videos, path); }
    SharedImage slide_image(const std::string& path, std::size_t slide) const override {
        return get(slides, std::make_pair(path, slide));
    }
    // True as soon as one picture is there, whatever path is asked for later.
    bool has_images() const override { return !images.empty(); }
    SharedImage image(const std::string& path) const override { return get(images, path); }
    SharedMask video_mask(const std::string& path) const override {
        // `get` returns a `SharedImage`, so masks need a lookup of their own.
        auto it = video_masks.find(path);
        return it == video_masks.end() ? nullptr : it->second;
    }
    SharedImage camera_frame() const override { return camera; }
    SharedMask camera_mask() const override { return mask; }
    std::optional<PersonBox> camera_person_box() const override { return box; }
};

} // namespace zevo::testing
