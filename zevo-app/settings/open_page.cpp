/*
 * Opens the settings window on a page and remembers in the process-wide UI memory that a button
 * asked for it. open_page writes that mark, page_was_asked_for compares it and forget_asked_page
 * removes it. The App's address is part of the key, so two App objects keep separate marks.
 */
#include "zevo-app/settings/open_page.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/settings/settings_window.hpp"
#include "zevo-app/ui/memory.hpp"

#include <cstdint>

namespace zevo::settings {

namespace {

// Kept beside the window's other values, one entry per application object.
ui::Id asked_page_id(const App& app) {
    return window_id()
        .with("asked-page")
        .with(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&app)));
}

} // namespace

void open_page(App& app, SettingsPage page) {
    PanelState& panels = app.panels();
    panels.settings_page = page;
    panels.settings_hint.reset();
    panels.settings_open = true;
    ui::process_memory().insert(asked_page_id(app), static_cast<std::int64_t>(page));
}

bool page_was_asked_for(const App& app, SettingsPage page) {
    // With no mark stored the optional is empty and equals no page, so the answer is false.
    return ui::process_memory().get<std::int64_t>(asked_page_id(app)) == static_cast<std::int64_t>(page);
}

void forget_asked_page(const App& app) {
    ui::process_memory().remove(asked_page_id(app));
}

} // namespace zevo::settings
