// Starting and finishing the MP4 recording that the render thread feeds.
#include "zevo-app/app/app_state.hpp"
#include "zevo-app/record.hpp"
#include "zevo-core/log.hpp"

#include <fmt/format.h>

#include <unistd.h>

#include <sys/wait.h>

namespace zevo {

namespace {

// The recorder as the render thread's recording slot holds it.
class FileRecording final : public VideoRecording {
public:
    FileRecording(Recorder recorder, bool sound)
        : recorder_(std::move(recorder)), sound_(sound), started_(std::chrono::steady_clock::now()) {}
    Result<void> write_video(const RgbaImage& frame) override { return recorder_.write_video(frame); }
    const std::filesystem::path& path() const { return recorder_.path(); }
    bool has_sound() const { return sound_; }
    std::chrono::steady_clock::time_point started() const { return started_; }
    void sound_failed() { sound_ = false; }

private:
    Recorder recorder_;
    bool sound_;
    std::chrono::steady_clock::time_point started_;
};

std::string_view mode_text(const RecordingSettings& settings) {
    if (settings.microphone && settings.desktop)
        return "with your microphone and desktop audio";
    if (settings.microphone)
        return "with your microphone";
    if (settings.desktop)
        return "with desktop audio";
    return "with no sound";
}

// Shows the saved file in the file manager; not awaited, failures ignored.
void show_in_folder(const std::filesystem::path& file) {
    const std::string folder = file.parent_path().string();
    if (folder.empty() || folder.front() == '-')
        return;
    const pid_t child = fork();
    if (child == 0) {
        // A grandchild does the work so that nobody has to reap it.
        if (fork() == 0) {
            execlp("xdg-open", "xdg-open", folder.c_str(), static_cast<char*>(nullptr));
        }
        _exit(0);
    }
    if (child > 0)
        waitpid(child, nullptr, 0);
}

} // namespace

std::optional<std::chrono::milliseconds> App::recording_elapsed() const {
    const auto& shared = *state_->publisher->shared();
    std::lock_guard lock(shared.recorder_lock);
    const auto* recording = dynamic_cast<const FileRecording*>(shared.recorder.get());
    if (!recording)
        return std::nullopt;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 recording->started());
}

void App::toggle_recording() {
    State& s = *state_;
    auto& shared = *s.publisher->shared();
    std::unique_lock lock(shared.recorder_lock);
    if (!shared.recorder) {
        const RecordingSettings settings = s.config.recording;
        const std::filesystem::path path = s.parts.recording_folder
                                               ? record::new_recording_path_in(s.parts.recording_folder())
                                               : record::new_recording_path();
        auto recorder = Recorder::start(
            path, 1920, 1080,
            record::SoundOptions{settings.microphone, settings.desktop, settings.separate_tracks});
        if (!recorder) {
            lock.unlock();
            log::write("record", "failed to start: " + recorder.error());
            s.status = "Could not start recording: " + recorder.error();
            return;
        }
        const std::string_view mode = mode_text(settings);
        auto audio_error = recorder->take_audio_error();
        auto recording =
            std::make_unique<FileRecording>(std::move(*recorder), settings.microphone || settings.desktop);
        if (audio_error)
            recording->sound_failed();
        const std::string file = recording->path().string();
        shared.recorder = std::move(recording);
        lock.unlock();
        log::write("record", fmt::format("started -> {} ({})", file, mode));
        if (!audio_error) {
            s.status = fmt::format("Recording {}. The file lands in your Videos folder.", mode);
        } else {
            log::write("record", "audio failed: " + *audio_error);
            s.status = "Recording, but the sound failed: " + *audio_error;
        }
        return;
    }
    std::filesystem::path path;
    bool sound = false;
    if (const auto* recording = dynamic_cast<const FileRecording*>(shared.recorder.get())) {
        path = recording->path();
        sound = recording->has_sound();
    }
    shared.recorder.reset(); // finishes the file
    lock.unlock();
    log::write("record",
               fmt::format("stopped, saved to {} (audio: {})", path.string(), sound ? "present" : "none"));
    s.status = (sound ? "Recording saved: " : "Recording saved, no sound: ") + path.string();
    if (!s.parts.recording_folder)
        show_in_folder(path);
}

} // namespace zevo
