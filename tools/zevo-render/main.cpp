// zevo-render SETTINGS.json [--ticks N] [--png OUT.png] [--card ID]
//
// Runs the compositor on the active scene of a settings file without any
// user interface: the publisher renders N frames (30 by default) into the
// frame file, the last preview picture is saved as PNG when asked, and the
// frames per second achieved are printed. The frames are counted once the
// scene's captures, decoders and pages have each delivered a first picture
// (or reported an error) and the decks have drawn the slides the first frame
// asked for, waiting at most 5 s for them. `--card ID` puts
// the name card with that library id on air at that moment, as the name-card
// panel would.
//
// The frame file is the one ZEVO_FRAME_PATH names; without it the tool
// writes a temporary file of its own and removes it afterwards, so that it
// never feeds a running virtual camera by accident.
#include "zevo-app/capture/slide_worker.hpp"
#include "zevo-app/capture/video.hpp"
#include "zevo-app/capture/web.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/shared_frame.hpp"
#include "zevo-platform/paths.hpp"

#include <fmt/format.h>
#include <stb_image_write.h>

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

namespace {

using namespace zevo;

int usage() {
    std::fputs("usage: zevo-render SETTINGS.json [--ticks N] [--png OUT.png] [--card ID]\n", stderr);
    return 2;
}

int error(const std::string& text) {
    std::fputs(("zevo-render: " + text + "\n").c_str(), stderr);
    return 1;
}

struct Options {
    std::string settings;
    std::uint64_t ticks = 30;
    std::optional<std::string> png;
    std::optional<std::uint64_t> card;
};

bool parse_number(std::string_view text, std::uint64_t& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

std::optional<Options> parse(int argc, char** argv) {
    Options out;
    bool have_settings = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--ticks" && i + 1 < argc) {
            if (!parse_number(argv[++i], out.ticks) || out.ticks == 0)
                return std::nullopt;
        } else if (arg == "--card" && i + 1 < argc) {
            std::uint64_t id = 0;
            if (!parse_number(argv[++i], id))
                return std::nullopt;
            out.card = id;
        } else if (arg == "--png" && i + 1 < argc) {
            out.png = argv[++i];
        } else if (!have_settings && !arg.starts_with("--")) {
            out.settings = arg;
            have_settings = true;
        } else {
            return std::nullopt;
        }
    }
    if (!have_settings)
        return std::nullopt;
    return out;
}

// The frame file named by ZEVO_FRAME_PATH, else a temporary one removed at the end.
struct FrameTarget {
    std::filesystem::path path;
    bool temporary = false;

    ~FrameTarget() {
        if (temporary) {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    }
};

Result<FrameTarget> frame_target() {
    FrameTarget out;
    if (std::getenv("ZEVO_FRAME_PATH") != nullptr) {
        auto path = shared_frame::frame_path();
        if (!path)
            return fail(path.error());
        out.path = *path;
        return out;
    }
    out.path = platform::temp_dir() / fmt::format("zevo-render-{}.bin", getpid());
    out.temporary = true;
    return out;
}

// Whether every running worker of the scene has shown a first picture or
// given up with an error, every picture file is read, and every deck has
// drawn the slides asked of it.
bool first_pictures_in(const screen::SourceWorkers& workers) {
    if (!workers.wait_for_files(std::chrono::milliseconds(0)))
        return false;
    for (const auto& [key, capture] : workers.screens)
        if (!capture->slots->latest.read() && !capture->slots->error.read())
            return false;
    for (const auto& [key, capture] : workers.windows)
        if (!capture->slots->latest.read() && !capture->slots->error.read())
            return false;
    for (const auto& [path, player] : workers.videos)
        if (!player->latest_frame() && !player->error())
            return false;
    for (const auto& [key, page] : workers.webs)
        if (!page->latest() && page->state().status != cdp::status_no_browser)
            return false;
    for (const auto& [path, deck] : workers.decks) {
        const auto worker = deck->with_value([](const screen::ShownDeck* shown) {
            const auto* worker = std::get_if<std::shared_ptr<const capture::SlideWorker>>(shown);
            return worker ? *worker : nullptr;
        });
        if (worker && !worker->wait_until_drawn(std::chrono::milliseconds(0)))
            return false;
    }
    return true;
}

void wait_for_first_pictures(const Publisher& publisher, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Slides are asked for by the frames themselves, once their deck is
    // read: a whole frame after the files first.
    publisher.scene_runtime()->workers.wait_for_files(limit);
    const std::uint64_t asked = publisher.frames() + 2;
    while ((publisher.frames() < asked || !first_pictures_in(publisher.scene_runtime()->workers)) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

} // namespace

int main(int argc, char** argv) {
    const auto options = parse(argc, argv);
    if (!options)
        return usage();

    std::ifstream file(options->settings, std::ios::binary);
    if (!file)
        return error(fmt::format("cannot read {}", options->settings));
    std::stringstream text;
    text << file.rdbuf();
    auto config = AppConfig::from_json_str(text.str());
    if (!config)
        return error(fmt::format("{}: {}", options->settings, config.error().to_string()));

    auto target = frame_target();
    if (!target)
        return error(target.error());
    auto frame_file = SharedFrame::open(target->path);
    if (!frame_file)
        return error(fmt::format("cannot open the frame file {}: {}", target->path.string(),
                                 frame_file.error().message));

    const Profile& scene = config->active_profile_ref();
    std::optional<LowerThird> card;
    if (options->card) {
        const NamedLowerThird* entry = LowerThirdLibrary::find(config->lower_thirds.cards, *options->card);
        if (!entry)
            return error(fmt::format("no name card with id {}", *options->card));
        card = entry->card;
    }
    // Every picture is in the first tick after its file is read.
    PublisherParts parts = PublisherParts::real();
    parts.render.first_copies_in_background = false;
    auto publisher =
        Publisher::start(std::make_shared<CameraFrameSlot>(), *frame_file, scene, config->sources,
                         config->lower_thirds, RenderSettings::from(*config), nullptr, std::move(parts));

    wait_for_first_pictures(*publisher, std::chrono::seconds(5));
    // A tick already under way when the last first picture came in may have
    // read its sources before it: that tick is not one of those counted.
    const auto in_flight_limit = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    const std::uint64_t in_flight = publisher->frames() + 1;
    while (publisher->frames() < in_flight && std::chrono::steady_clock::now() < in_flight_limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (card)
        publisher->show_lower_third(*card);
    const std::uint64_t frames_before = publisher->frames();
    const auto started = std::chrono::steady_clock::now();
    const auto limit = started + std::chrono::seconds(10) + std::chrono::milliseconds(200) * options->ticks;
    while (publisher->frames() - frames_before < options->ticks && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const std::uint64_t frames = publisher->frames() - frames_before;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const auto preview = publisher->preview();
    publisher.reset();

    std::printf("frame file: %s%s\n", target->path.c_str(), target->temporary ? " (temporary)" : "");
    std::printf("frames: %llu in %.3f s, %.1f frames per second\n", static_cast<unsigned long long>(frames),
                seconds, seconds > 0 ? static_cast<double>(frames) / seconds : 0.0);
    if (frames < options->ticks)
        return error(fmt::format("only {} of {} frames were rendered", frames, options->ticks));

    if (options->png) {
        const auto picture = preview->read();
        if (!picture)
            return error("no picture was rendered");
        if (!stbi_write_png(options->png->c_str(), static_cast<int>(picture->width),
                            static_cast<int>(picture->height), 4, picture->pixels.data(),
                            static_cast<int>(picture->width * 4)))
            return error(fmt::format("cannot write {}", *options->png));
        std::printf("picture: %s\n", options->png->c_str());
    }
    return 0;
}
