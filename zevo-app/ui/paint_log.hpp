// What a frame painted, call by call, in the order the renderer draws it.
// Kept only while a context records it (the test harness does); widgets
// never read it.
#pragma once

#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/shape.hpp"
#include "zevo-app/ui/texture.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zevo::ui {

enum class PaintKind { Rect, Line, Circle, Image, Shadow, Text, Fade };

// One painter call. Colours are as painted: premultiplied, with the
// painter's opacity already multiplied in. A dashed line logs one Line per
// dash.
struct PaintCall {
    PaintKind kind = PaintKind::Rect;
    Rect rect;                  // rectangles, images, shadows, text bounds, fades
    CornerRadius radius;        // rectangles, shadows and fades
    Color32 fill;               // rectangles, circles, image tint, text colour; a fade's top
    Color32 fill_end;           // a fade's bottom
    Stroke stroke;              // rectangles, lines, circles
    std::vector<Vec2> points;   // lines
    Vec2 center;                // circles
    float circle_radius = 0.0f; // circles
    TextureId texture;          // images
    Rect uv;                    // images
    Shadow shadow;              // shadows
    std::string text;           // text
    std::string font_family;    // text
    float font_size = 0.0f;     // text
    Rect clip;                  // the clip rectangle in force
    // The window's draw list it went into.
    const void* target = nullptr;
};

// A scroll area's viewport as shown, and the ways its content is bigger
// than it: what it cuts on those sides is scrolled out of view, not lost.
struct ScrollView {
    Rect view;
    bool across = false;
    bool down = false;
};

class PaintLog {
public:
    const std::vector<PaintCall>& calls() const { return calls_; }
    std::size_t size() const { return calls_.size(); }
    void clear() {
        calls_.clear();
        views_.clear();
        insert_at_.reset();
    }

    const std::vector<ScrollView>& scroll_views() const { return views_; }
    void add_scroll_view(ScrollView view) { views_.push_back(view); }

    void add(PaintCall call) {
        if (insert_at_) {
            calls_.insert(calls_.begin() + static_cast<std::ptrdiff_t>(*insert_at_), std::move(call));
            ++*insert_at_;
        } else {
            calls_.push_back(std::move(call));
        }
    }

    // Calls added between these two go in at `position` (a box painted after
    // its contents but drawn beneath them).
    void begin_insert(std::size_t position) { insert_at_ = position; }
    void end_insert() { insert_at_.reset(); }

    std::vector<PaintCall> of_kind(PaintKind kind) const {
        std::vector<PaintCall> found;
        for (const PaintCall& c : calls_)
            if (c.kind == kind)
                found.push_back(c);
        return found;
    }

private:
    std::vector<PaintCall> calls_;
    std::vector<ScrollView> views_;
    std::optional<std::size_t> insert_at_;
};

} // namespace zevo::ui
