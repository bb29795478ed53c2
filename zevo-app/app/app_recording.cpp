// Starting and finishing the MP4 recording that the render thread feeds.
#include "zevo-app/app/app_state.hpp"
#include "zevo-app/record/recorder_slot.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/shell/openers.hpp"
#include "zevo-core/log.hpp"

#include <fmt/format.h>

namespace zevo {

namespace {

// Switches the recording on and off and words the outcome for the log and the status line.
// toggle_recording first tries to stop; only when nothing was running does it go on to start a new
// file with the configured sound sources. Both paths work on the publisher's shared state, which
// recording_elapsed also reads, so no separate recording flag is kept here.
std::string_view mode_text(const RecordingSettings& settings) {
    // The case with both sources has to come first, or the microphone test below would catch it
    // and leave out the desktop audio.
    if (settings.microphone && settings.desktop)
        return "with your microphone and desktop audio";
    if (settings.microphone)
        return "with your microphone";
    if (settings.desktop)
        return "with desktop audio";
    return "with no sound";
}

// The status once a recording starts: one whole sentence per sound choice,
// so that each language words it as a whole.
std::string_view started_text(const RecordingSettings& settings) {
    if (settings.microphone && settings.desktop)
        return i18n::key(
            "Recording with your microphone and desktop audio. The file lands in your Videos folder.");
    if (settings.microphone)
        return i18n::key("Recording with your microphone. The file lands in your Videos folder.");
    if (settings.desktop)
        return i18n::key("Recording with desktop audio. The file lands in your Videos folder.");
    return i18n::key("Recording with no sound. The file lands in your Videos folder.");
}

// Shows the saved file's folder in the file manager; not awaited, failures
// ignored.
void show_in_folder(const std::filesystem::path& file) {
    (void)app_paths::open_with_shell(file.parent_path().string());
}

} // namespace

// Gives nullopt when no recording runs, so callers can also use it as the test for one. The cast
// drops any part below a millisecond.
std::optional<std::chrono::milliseconds> App::recording_elapsed() const {
    const auto elapsed = record::recording_elapsed(*state_->publisher->shared());
    if (!elapsed)
        return std::nullopt;
    return std::chrono::duration_cast<std::chrono::milliseconds>(*elapsed);
}

void App::toggle_recording() {
    State& s = *state_;
    auto& shared = *s.publisher->shared();
    // An empty result means there was nothing to stop, and that is what sends the call on to the
    // start path.
    if (auto stopped = record::stop_for_publisher(shared)) {
        log::write("record", fmt::format("stopped, saved to {} (audio: {})", stopped->path.string(),
                                         stopped->sound ? "present" : "none"));
        const std::string file = stopped->path.string();
        s.status = stopped->sound ? i18n::tr_fill("Recording saved: {}", file)
                                  : i18n::tr_fill("Recording saved, no sound: {}", file);
        // The folder is shown only for the default location; with a recording_folder callback set,
        // no window is opened.
        if (!s.parts.recording_folder)
            show_in_folder(stopped->path);
        return;
    }
    const RecordingSettings settings = s.config.recording;
    auto started = s.parts.recording_folder
                       ? record::start_for_publisher_at(
                             shared, settings, record::new_recording_path_in(s.parts.recording_folder()))
                       : record::start_for_publisher(shared, settings);
    if (!started) {
        log::write("record", "failed to start: " + started.error());
        s.status = i18n::tr_fill("Could not start recording: {}", started.error());
        return;
    }
    const std::string_view mode = mode_text(settings);
    log::write("record", fmt::format("started -> {} ({})", started->path.string(), mode));
    // A sound failure does not end the recording: the start has succeeded by now, so the status
    // reports the missing sound rather than a failed start.
    if (!started->audio_error) {
        s.status = std::string(started_text(settings));
    } else {
        log::write("record", "audio failed: " + *started->audio_error);
        s.status = i18n::tr_fill("Recording, but the sound failed: {}", *started->audio_error);
    }
}

} // namespace zevo
