// The CONTENT rows of a library source, drawn for a split-screen box, a
// Source layer and the scene background: what the source captures (the
// camera and its treatment, smart zoom, the display, the window, the web
// address, the colour, the picture, the slide deck and slide). They edit
// the library entry itself, so every scene showing the source follows; the
// edit cycle around the editor records, publishes and saves.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ui;
}

namespace zevo::palette {

// The rows of the source `id`; nothing for no id or one the library lacks.
// `salt` ("slot", "bg", "layer-<id>") keeps the combos of one source edited
// in two places apart. True when a row changed the settings; the address
// counts only at Enter.
bool content_fields(App& app, ui::Ui& ui, std::optional<std::uint64_t> id, std::string_view salt);

} // namespace zevo::palette
