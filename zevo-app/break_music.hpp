// Music for break screens: while the blank screen or the countdown is up,
// the music chosen for that screen plays; when the screen ends it fades out
// over the screen's fade-out time. The application calls `update` on every
// UI pass with the screen on show.
#pragma once

#include "zevo-app/music.hpp"
#include "zevo-app/publisher_shared.hpp"
#include "zevo-core/config/profile.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace zevo::music {

enum class BreakScreen { None, Blank, Countdown };

// A countdown also blanks the output; it counts as the countdown screen.
BreakScreen break_screen_showing(const PublisherShared& shared);

class BreakMusic {
public:
    explicit BreakMusic(MusicPlayer& player) : player_(player) {}

    // Starts or stops the music when the screen on show changes; `scene` is
    // the active scene, whose blank and countdown settings say what plays.
    // Returns the start failure for the user, once.
    std::optional<std::string> update(BreakScreen screen, const Profile& scene);

    bool playing() const { return playing_; }

private:
    MusicPlayer& player_;
    BreakScreen showing_ = BreakScreen::None;
    bool playing_ = false;          // music was started for the screen on show
    std::uint32_t fade_out_ms_ = 0; // that screen's fade-out
};

} // namespace zevo::music
