#include "zevo-app/scenes/lower_thirds_tab.hpp"

#include "zevo-app/shell/i18n.hpp"

#include <string_view>
#include <variant>

namespace zevo::lower_thirds_tab {

namespace {

std::string_view trigger_label(const AutoTrigger& trigger) {
    struct Label {
        std::string_view operator()(const auto_trigger::Manual&) const {
            return i18n::key("Only when I ask");
        }
        std::string_view operator()(const auto_trigger::AtTime&) const {
            return i18n::key("At a time of day");
        }
        std::string_view operator()(const auto_trigger::InSequence&) const {
            return i18n::key("In the sequence");
        }
        std::string_view operator()(const ScreenCue&) const {
            return i18n::key("When this appears on screen");
        }
    };
    return std::visit(Label{}, trigger);
}

} // namespace

std::vector<CardEntry> card_entries(std::span<const NamedLowerThird> cards) {
    std::vector<CardEntry> entries;
    entries.reserve(cards.size());
    for (const NamedLowerThird& entry : cards)
        entries.push_back({entry.name, std::string(i18n::tr(trigger_label(entry.auto_trigger))), entry.id,
                           entry.card.is_showable()});
    return entries;
}

} // namespace zevo::lower_thirds_tab
