// Small pieces many panels share: the full-width notice banner with its
// optional title and action button, the one-line success status, the
// blinking and pulsing indicators (which stand still when the desktop asks
// for no animations) and the text styles of the application's families.
#pragma once

#include "zevo-app/ui/interaction.hpp"
#include "zevo-app/ui5/rich_text.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zevo::ui {
class Ctx;
class Ui;
} // namespace zevo::ui

namespace zevo::ui5 {

enum class NoticeKind : std::uint8_t { Info = 0, Warning = 1 };

// A rounded notice across the whole width: the icon, the title (when given)
// and the body wrapped together, and a Secondary button after the text when
// a label is given; true when the button was clicked in this frame.
bool notice_banner(ui::Ui& ui, NoticeKind kind, std::string_view icon, std::optional<std::string_view> title,
                   std::string_view body, std::optional<std::string_view> button_label);

// A green dot and `text` on one line.
ui::Response ok_line(ui::Ui& ui, std::string_view text);

// On during the first half of every `period` seconds of the context's
// cycle clock; always on while animations are off or for a period of 0 or
// less. Asks for the next frame within 100 ms while it can change.
bool blink(ui::Ctx& ctx, double period);

// 0.55 at the start and middle of every period, 1.0 at its quarter points;
// 1.0 while animations are off or for a period of 0 or less. Asks for the
// next frame within 60 ms while it can change.
float pulse(ui::Ctx& ctx, double period);

// `text` at `size` in the default proportional family, in "inter-bold" and
// in "mono-semibold"; no colour.
RichText sized(std::string_view text, float size);
RichText bold(std::string_view text, float size);
RichText bold_owned(std::string text, float size);
RichText mono_semibold(std::string text, float size);

} // namespace zevo::ui5
