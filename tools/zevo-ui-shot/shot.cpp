/*
 * Takes a run from its parsed options to an exit status. The surface name, the script and the
 * settings are dealt with before a window opens, so a mistake in them ends the run without needing
 * a display. The surface then starts a session on the windows' context, and a Runner plays the
 * script against both before the pictures and the tree are written. Session and windows are taken
 * down in a fixed order, and the record of misses is written last, around the whole run.
 */
#include "tools/zevo-ui-shot/shot.hpp"

#include "tools/zevo-ui-shot/config_file.hpp"
#include "tools/zevo-ui-shot/misses.hpp"
#include "tools/zevo-ui-shot/options.hpp"
#include "tools/zevo-ui-shot/run.hpp"
#include "tools/zevo-ui-shot/script.hpp"
#include "tools/zevo-ui-shot/surface.hpp"

#include "zevo-core/config/text_file.hpp"
#include "zevo-core/pictures.hpp"
#include "zevo-core/settings_folder.hpp"

#include <exception>
#include <iostream>

namespace zevo::ui_shot {

namespace {

// "out.png" and viewport "ui-popout" give "out-ui-popout.png".
std::filesystem::path popout_png(const std::filesystem::path& main, const std::string& viewport) {
    // Only the file name changes, so the directory stays: "shots/out.png" with "ui-popout" becomes
    // "shots/out-ui-popout.png".
    std::filesystem::path out = main;
    out.replace_filename(main.stem().string() + "-" + viewport + main.extension().string());
    return out;
}

// The empty id stands for the main window, whose picture must exist. The first failure ends the
// writing, and files written before it stay on disk.
bool write_pictures(const Windows& windows, const std::filesystem::path& png) {
    const RgbaImage* main = windows.pixels("");
    if (main == nullptr || !pictures::write_png(png, *main)) {
        std::cerr << "zevo-ui-shot: cannot write " << png.string() << "\n";
        return false;
    }
    for (const std::string& id : windows.viewport_ids()) {
        const RgbaImage* picture = windows.pixels(id);
        const std::filesystem::path file = popout_png(png, id);
        if (picture == nullptr || !pictures::write_png(file, *picture)) {
            std::cerr << "zevo-ui-shot: cannot write " << file.string() << "\n";
            return false;
        }
    }
    return true;
}

int run(const Options& options, const OpenWindows& open) {
    if (options.list) {
        for (const Surface& s : surfaces())
            std::cout << s.name << "\n";
        return done;
    }
    const Surface* surface = find_surface(options.surface);
    if (surface == nullptr) {
        std::cerr << "zevo-ui-shot: no surface \"" << options.surface << "\"; --list shows them\n";
        return usage;
    }
    // Stays empty without a script; the runner then plays no actions but still settles before the
    // pictures are taken.
    std::vector<ScriptLine> script;
    if (options.script) {
        const Result<std::string> text = config::read_text_file(*options.script);
        if (!text) {
            std::cerr << "zevo-ui-shot: cannot read " << options.script->string() << ": " << text.error()
                      << "\n";
            return usage;
        }
        // Parsed before prepare_config and open, so a bad line ends the run with neither called.
        auto parsed = parse_script(*text);
        if (!parsed) {
            std::cerr << "zevo-ui-shot: line " << parsed.error().line << ": " << parsed.error().message
                      << "\n";
            return script_failed;
        }
        script = std::move(*parsed);
    }
    const Look look{options.theme, options.language};
    if (surface->uses_settings) {
        const ConfigChoices choices{options.settings, options.theme, options.language};
        if (auto prepared = prepare_config(config::config_path(), choices); !prepared) {
            std::cerr << "zevo-ui-shot: " << prepared.error() << "\n";
            return usage;
        }
    }

    ui::MainWindowSetup window = surface->window();
    window.inner_size = options.size.value_or(surface->default_size);
    auto windows = open(window);
    if (!windows) {
        std::cerr << "zevo-ui-shot: " << windows.error() << "\n";
        return no_display;
    }
    std::unique_ptr<Session> session = surface->start((*windows)->ctx(), look);
    int exit = done;
    {
        // The runner works on references to the windows and the session, so this block ends its
        // life before either is reset below.
        Runner runner(**windows, *session);
        // A failed action skips the pictures and the tree but not the shutdown below, so the
        // session still finishes.
        if (auto played = runner.play(script); !played) {
            std::cerr << "zevo-ui-shot: line " << played.error().line << ": " << played.error().message
                      << "\n";
            exit = script_failed;
        } else {
            // Not settling is a warning and leaves the exit status as it is.
            if (!runner.settle())
                std::cerr << "zevo-ui-shot: warning: still animating after 3 s; writing the last frame\n";
            // A picture that fails sets the status without returning, so the tree is still
            // attempted.
            if (options.png && !write_pictures(**windows, *options.png))
                exit = failure;
            if (options.tree) {
                if (auto written = config::write_text_file(*options.tree, tree_json(runner.tree()));
                    !written) {
                    std::cerr << "zevo-ui-shot: cannot write " << options.tree->string() << ": "
                              << written.error() << "\n";
                    exit = failure;
                }
            }
        }
    }
    // The session finishes while its context still exists, then goes before the windows that own
    // that context. If something throws earlier, the locals unwind in the same order, but finish()
    // is not called.
    session->finish();
    session.reset();
    windows->reset();
    return exit;
}

} // namespace

int shot_main(const std::vector<std::string_view>& args, const OpenWindows& open) {
    auto options = parse_options(args);
    if (!options) {
        std::cerr << "zevo-ui-shot: " << options.error() << "\n" << usage_text;
        return usage;
    }
    try {
        keep_misses_from_environment();
        const int exit = run(*options, open);
        // Reached for every status run() returns, failed ones included. A failed write replaces
        // that status, so script_failed (3) becomes failure (1); an exception skips the write
        // altogether.
        return write_misses() ? exit : failure;
    } catch (const std::exception& e) {
        std::cerr << "zevo-ui-shot: " << e.what() << "\n";
        return failure;
    }
}

} // namespace zevo::ui_shot
