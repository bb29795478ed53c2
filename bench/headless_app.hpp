// An App on settings of the benchmark's making, saved into a settings folder
// of its own, drawn headless: no accessibility tree, no paint log, textures
// kept by size only.
#pragma once

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/testing/fake_parts.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-core/config/app_config.hpp"

#include "bench/app_bench.hpp"

#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace zevo::bench {

struct HeadlessApp {
    // `make_settings` runs once the settings folder is in place.
    template <class MakeSettings>
    HeadlessApp(std::string_view name, MakeSettings make_settings) : folder(settings_folder(name)) {
        const AppConfig config = make_settings();
        (void)config.save();
        AppParts parts = testing::fake_parts(folder / "videos");
        parts.hotkey_bindings = [](std::vector<HotkeyBinding>) {};
        app = App::make(std::move(parts));
        h.ctx().set_textures(&textures);
        h.ctx().set_collect_tree(false);
        h.ctx().set_record_paint(false);
    }
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;
    ~HeadlessApp() { close_app(app, folder); }

    std::filesystem::path folder;
    std::unique_ptr<App> app;
    ui::testing::Harness h{{1280, 800}};
    SizesOnly textures;
};

} // namespace zevo::bench
