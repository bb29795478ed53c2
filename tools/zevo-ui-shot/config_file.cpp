#include "tools/zevo-ui-shot/config_file.hpp"

#include "zevo-base/json/json.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/text_file.hpp"

#include <system_error>

namespace zevo::ui_shot {

std::expected<void, std::string> prepare_config(const std::filesystem::path& config,
                                                const ConfigChoices& choices) {
    std::error_code error;
    std::filesystem::create_directories(config.parent_path(), error);
    std::string text;
    if (choices.settings) {
        Result<std::string> copy = config::read_text_file(*choices.settings);
        if (!copy)
            return std::unexpected("cannot read " + choices.settings->string() + ": " + copy.error());
        text = std::move(*copy);
    } else if (!choices.theme && !choices.language) {
        return {};
    }
    if (choices.theme || choices.language) {
        // Without a settings file the choices go into a whole document of
        // today's defaults: a file of just those keys has no version, so the
        // program would read it as the oldest format and its migration would
        // drop the theme (and report an upgrade that never was).
        if (!choices.settings)
            text = AppConfig{}.serialize();
        auto parsed = json::value_from_str(text);
        if (!parsed || parsed->as_object() == nullptr)
            return std::unexpected((choices.settings ? choices.settings->string() : "the default settings") +
                                   " holds no settings object");
        json::JsonValue doc = std::move(*parsed);
        if (choices.theme) {
            json::JsonValue ui = doc["ui"].as_object() != nullptr ? doc["ui"] : json::JsonValue::object();
            ui.set("theme", *choices.theme);
            doc.set("ui", std::move(ui));
        }
        if (choices.language)
            doc.set("language", *choices.language);
        auto written = json::to_pretty(doc);
        if (!written)
            return std::unexpected("cannot write the settings: " + written.error().message);
        text = std::move(*written);
    }
    if (auto written = config::write_text_file(config, text); !written)
        return std::unexpected("cannot write " + config.string() + ": " + written.error());
    return {};
}

} // namespace zevo::ui_shot
