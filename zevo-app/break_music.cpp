/*
 * Acts only when the screen on show differs from the one handled last, so calls in between return
 * at once.
 */
#include "zevo-app/break_music.hpp"

#include "zevo-core/text.hpp"

namespace zevo::music {

BreakScreen break_screen_showing(const PublisherShared& shared) {
    if (shared.countdown_running.load())
        return BreakScreen::Countdown;
    if (shared.blanked.load())
        return BreakScreen::Blank;
    return BreakScreen::None;
}

std::optional<std::string> BreakMusic::update(BreakScreen screen, const Profile& scene) {
    if (screen == showing_)
        return std::nullopt;
    // The old music stops first, with the fade-out kept from its own start, as the scene may have
    // changed since.
    if (playing_) {
        stop_playback(player_, fade_out_ms_);
        playing_ = false;
    }
    // Recorded before the start is tried, so a failure is reported once and not retried on every
    // pass.
    showing_ = screen;
    if (screen == BreakScreen::None)
        return std::nullopt;
    const MusicSettings& music = screen == BreakScreen::Blank ? scene.blank.music : scene.countdown.music;
    if (!music.enabled || !music.path || text::trim(*music.path).empty())
        return std::nullopt;
    auto started =
        start_playback(player_, *music.path, music.device, music.volume, music.fade_in_ms, music.loop_music);
    if (!started)
        return started.error();
    playing_ = true;
    fade_out_ms_ = music.fade_out_ms;
    return std::nullopt;
}

} // namespace zevo::music
