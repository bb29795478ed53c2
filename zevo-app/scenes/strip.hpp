// The scene strip under the title bar: the active set's scenes as live
// thumbnails or name pills, with the chevron that switches between the
// two. The items and their menus only record what the user asked for; the
// strip carries the requests out after the whole row is drawn, in one
// fixed order, so nothing changes while the row is being laid out.
#pragma once

#include "zevo-app/scenes/strip_items.hpp"
#include "zevo-app/scenes/strip_requests.hpp"
#include "zevo-app/ui/geometry.hpp"

#include <cstddef>
#include <string_view>

namespace zevo {
class App;
struct RgbaImage;
} // namespace zevo

namespace zevo::theme {
struct Theme;
}

namespace zevo::ui {
class TextureService;
class Ui;
} // namespace zevo::ui

namespace zevo::strip {

// The strip's heights: compact, and the least a thumbnail strip expands to.
inline constexpr float compact_height = 55;
inline constexpr float least_expanded_height = 92;
inline constexpr float most_expanded_height = 150;
// The size every thumbnail picture is taken at.
inline constexpr unsigned thumbnail_pixels_wide = 228;
inline constexpr unsigned thumbnail_pixels_high = 128;

// The height H the main window gives the strip, for the area of width w
// and height h left under the title bar: compact 55, else
// h − 48 − round((w − 92) × 9 / 16) kept within 92..150.
float strip_height(bool compact, ui::Vec2 area);
// The same beside a rail `rail` points wide (0 while the rail floats), so
// the canvas keeps 16:9 whether the rail is shown or not.
float strip_height(bool compact, ui::Vec2 area, float rail);

// Draws the strip into the panel's content region (the panel has 16
// points of margin left and right) and carries out the frame's requests.
void strip_panel(const theme::Theme& look, App& app, float height, ui::Ui& ui);

// What the row shows, gathered from the App for a strip of height H.
StripValues strip_values(const App& app, float height);

// The scrolling row's body: the items centred in the strip's height.
void strip_row(StripValues& values, StripRequests& requests, ui::Ui& ui);

// The chevron at the right end of the strip: its response (clicked when
// the user asked to switch looks).
ui::Response strip_chevron(const theme::Theme& look, bool compact, const ui::Rect& region, ui::Ui& ui);

// The chevron's click: the height to ask the main window for, the look
// flipped and saved, and the window fitting told to run on its next pass.
void toggle_compact(App& app, float height);

// The frame's requests, in their fixed order: drop, switch, settings,
// duplicate, delete, rename, move to set, export, save as preset, set and
// remove shortcut, tab colour, transition, new scene.
void apply_requests(App& app, const StripRequests& requests);

// The thumbnail list made as long as the scene list (cut entries let go),
// and the textures dropped since the last frame released.
void fit_thumbnails(App& app, ui::TextureService* textures);
// At most every 0.9 s: the picture (none before the first) scaled to
// 228 × 128 into the active scene's thumbnail, uploaded the first time and
// replaced in place after that. `sequence` is the picture's publication
// (0: unknown); the publication the active scene's thumbnail already shows
// is not scaled and uploaded again.
void refresh_thumbnail(App& app, ui::TextureService* textures, const RgbaImage* picture,
                       std::uint64_t sequence = 0);
// Scene `index` was deleted: its entry goes, the others keep theirs.
void forget_thumbnail(App& app, std::size_t index);
// Every entry emptied (another set, a loaded preset, a new scene from the
// New scene window); the strip's next frame releases the textures.
void clear_thumbnails(App& app);

} // namespace zevo::strip
