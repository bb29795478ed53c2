// The small choosers of the layer editor's rows: which library source a
// Source layer shows, the corner a layer is placed from, and a video
// layer's background removal (whether it is on, how, and what takes the
// background's place). Each combo's identity carries the caller's salt
// (the layer's id), so one layer's open list never shows for another.
#pragma once

#include "zevo-app/shell/file_dialogs.hpp"
#include "zevo-app/ui/interaction.hpp"
#include "zevo-core/config/layer.hpp"
#include "zevo-core/overlay/anchor.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace zevo::ui {
class Ui;
}

namespace zevo::palette {

// One entry of the "Shows" list: a source id and the text shown for it.
using SourceChoice = std::pair<std::uint64_t, std::string>;

// The combo "palette-srclayer" as wide as the row: the chosen entry's text,
// or "Nothing chosen" for no id or one the list lacks (the id is kept). A
// click on an entry chooses it and sets `changed`, the current one too;
// nothing clears the choice.
ui::Response source_layer_pick(ui::Ui& ui, std::span<const SourceChoice> sources,
                               std::optional<std::uint64_t>& source_id, std::uint64_t salt, bool& changed);

// The English name of a corner ("Top Left" … "Center").
std::string_view anchor_name(Anchor anchor);
// The five corners as a list of entries; a click stores one and is a
// change, also of the current one.
bool anchor_list(ui::Ui& list, Anchor& anchor);
// The combo "palette-anchor" as wide as the row, over anchor_list.
bool anchor_pick(ui::Ui& ui, std::uint64_t salt, Anchor& anchor);

// The English name of a background mode ("Blur", "Image", "Video",
// "Colour").
std::string_view background_mode_name(BackgroundMode mode);
// The four modes as a list; a click on another than the current one
// stores it and is a change.
bool background_mode_list(ui::Ui& list, BackgroundMode& mode);
// "On" (a switch in the inspector's sections, a check box in the columns)
// and, while on, the mode combo "palette-video-bg-mode"; true when either
// changed.
bool video_background_mode_pick(ui::Ui& ui, bool& enabled, BackgroundMode& mode, std::uint64_t salt);

// What the replacement row asks of the world: the file dialog seam and
// where its failures are told.
struct FilePicking {
    file_dialogs::Seam seam;
    file_dialogs::StatusSetter status;
};

// By mode: the strength slider (0.1 to 1.0), "Choose…" for an image or a
// video (the dialog shown at once; a chosen file stored in its own path),
// or the colour row "palette-video-bg-colour". True when the value shown
// changed.
bool video_background_replace_pick(ui::Ui& ui, BackgroundMode mode, float& strength,
                                   std::optional<std::string>& image_path,
                                   std::optional<std::string>& video_path, Rgb& colour, std::uint64_t salt,
                                   const FilePicking& files);

} // namespace zevo::palette
