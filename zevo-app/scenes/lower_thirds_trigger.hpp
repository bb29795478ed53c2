// The name card's trigger and timing editors: when the card plays by
// itself, and how long it takes to come in, stay and go.
#pragma once

#include "zevo-base/sync/latest.hpp"
#include "zevo-core/image.hpp"
#include "zevo-core/lower_third/lower_third.hpp"
#include "zevo-core/lower_third/trigger.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zevo::ui {
class Ui;
}

namespace zevo::lower_thirds_tab {

// "When it plays". `preview` is the newest composed output picture, which
// "Capture" fingerprints; `ocr_error` the text recogniser's last error.
void trigger_editor(ui::Ui& ui, AutoTrigger& trigger, bool& changed,
                    const std::optional<std::string>& ocr_error, bool advanced,
                    const Latest<RgbaImage>& preview);
// "Timing".
void timing_section(ui::Ui& ui, LowerThird& card, bool& changed);

// The English list label of the trigger's kind.
std::string_view trigger_kind_label(const AutoTrigger& trigger);
// Picking a kind from the list: another kind installs its starting value;
// the current one keeps the trigger as it is. True when it changed.
bool pick_trigger_kind(AutoTrigger& trigger, std::size_t kind);
// The fingerprint of the newest preview picture into the cue; a preview
// without a picture leaves it as it is, since the fingerprint of nothing
// would match any flat picture. True when it stored one.
bool capture_cue(ScreenCue& cue, const Latest<RgbaImage>& preview);
// A minute as the clock shows it: always two digits.
std::string clock_minute(std::uint8_t minute);
// The seconds a play lasts, with one decimal ("4.8").
std::string total_seconds(const LowerThird& card);

} // namespace zevo::lower_thirds_tab
