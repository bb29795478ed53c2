/*
 * Draws the name-card tab one frame at a time and applies what the user asked for in it. The
 * buttons of the list only record their wishes in a ListRequests; carry_out applies them once the
 * list is drawn, so no card is added or removed while the rows are walked. After that, show looks
 * up the selected card, copies it and lets the editor change the copy, with one `changed` flag
 * shared by the fields. Only when that flag is raised does show push an undo step, write the copy
 * back by id and publish the scene.
 */
#include "zevo-app/scenes/lower_thirds_tab.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-app/scenes/lower_thirds_place.hpp"
#include "zevo-app/scenes/lower_thirds_trigger.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/guide_link.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/style.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/text_field.hpp"
#include "zevo-app/ui2/toggle_row.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

namespace zevo::lower_thirds_tab {

// The entries own copies of what a row needs, so drawing the rows holds no reference into the
// settings. The trigger text is translated here, while the name stays as the user typed it.
std::vector<CardEntry> card_entries(std::span<const NamedLowerThird> cards) {
    std::vector<CardEntry> entries;
    entries.reserve(cards.size());
    for (const NamedLowerThird& entry : cards)
        entries.push_back({entry.name, std::string(i18n::tr(trigger_kind_label(entry.auto_trigger))),
                           entry.id, entry.card.is_showable()});
    return entries;
}

namespace {

// A plain button that is at least `min_width` wide.
ui::Response wide_button(ui::Ui& ui, std::string_view text, float min_width) {
    ui::Response r;
    ui.scope([&](ui::Ui& in) {
        ui::Style& s = in.style_mut();
        // The width is measured with the default font.
        const float text_width = ui::Painter::text_size(text, ui::FontId{}).x;
        // Half of the missing width goes to each side: with a `min_width` of 120 and a text 60
        // wide, the padding is at least 30. A text wider than `min_width` gives a negative number,
        // and max then keeps the style's own padding. That is also why a `min_width` of 0 changes
        // nothing.
        s.button_padding_x = std::max(s.button_padding_x, (min_width - text_width) / 2);
        r = ui::button(in, text);
    });
    return r;
}

// The response is carried out of the disabled scope by reference, so callers can still test the
// click and hang a tooltip on the button.
ui::Response enabled_button(ui::Ui& ui, bool enabled, std::string_view text, float min_width = 0) {
    ui::Response r;
    ui.disabled(!enabled, [&](ui::Ui& in) { r = wide_button(in, text, min_width); });
    return r;
}

// Edits `work` in place. The rows drawn here raise `changed` and never clear it, so edits from
// several of them in one frame add up; the caller has to start it at false.
void card_editor(App& app, ui::Ui& ui, NamedLowerThird& work, bool& changed) {
    const bool advanced = app.config().advanced;
    const std::optional<std::string> ocr_error = app.publisher().ocr_error();
    // The list can change under the style section's popups while the
    // editor draws; it works on its own copy.
    const std::vector<FontEntry> fonts = app.installed_fonts();

    // Drawn before the fields, so it judges the card as it stood at the start of the frame. Text
    // typed below, or a flip of the switch, reaches these buttons on the next frame.
    show_now_group(app, ui, work);
    ui.add_space(8);
    name_field(ui, work.name, changed);
    const ui::Response use = ui5::toggle_or_row(ui, work.card.enabled, i18n::tr("Use this one"));
    ui::on_hover_text(use, i18n::tr("Off makes the key and the remote button do nothing here"));
    if (use.changed)
        changed = true;
    ui.add_space(4);

    // The texts are the user's: they go into the card as typed.
    ui::label(ui, i18n::tr("Top line:"));
    const auto title =
        ui2_widgets::hinted_text_field(ui, "lt-title", work.card.title, ui2_widgets::field_setup::lt_title());
    ui::on_hover_text(title.response, i18n::tr("The big line — usually a name"));
    ui::label(ui, i18n::tr("Second line:"));
    const auto subtitle = ui2_widgets::hinted_text_field(ui, "lt-subtitle", work.card.subtitle,
                                                         ui2_widgets::field_setup::lt_subtitle());
    ui::on_hover_text(subtitle.response, i18n::tr("The smaller line under it — usually a role or a place"));
    // Both fields are already drawn by now, so the short circuit skips a test and not a field.
    if (title.changed || subtitle.changed)
        changed = true;
    muted_hint(ui, i18n::tr("Leave the second line empty for a single line."));

    ui.add_space(8);
    ui.horizontal([](ui::Ui& row) {
        row.with_layout(ui::Layout::right_to_left(ui::Align::Center),
                        [](ui::Ui& end) { help_doc::learn_more_link(end, "triggers"); });
    });

    // The section titles stay as written.
    ui::collapsing(ui, ui.id().with("lt-trigger"), "When it plays", true, [&](ui::Ui& body) {
        // The dereference needs the publisher to have a preview object at all times; one that
        // holds no picture yet is fine, as capture_cue tests for that.
        trigger_editor(body, work.auto_trigger, changed, ocr_error, advanced, *app.publisher().preview());
    });
    ui.add_space(8);
    ui::collapsing(ui, ui.id().with("lt-timing"), "Timing", true,
                   [&](ui::Ui& body) { timing_section(body, work.card, changed); });
    ui::collapsing(ui, ui.id().with("lt-place"), "Position and movement", true, [&](ui::Ui& body) {
        place_section(body, work.card.anchor, work.card.offset_x, work.card.offset_y, work.card.anim, changed,
                      advanced);
    });
    // The style section gets the copied font list from above, not the App's own.
    ui::collapsing(ui, ui.id().with("lt-style"), "Style", false,
                   [&](ui::Ui& body) { style_section(body, work.card, fonts, changed); });
}

} // namespace

// The translation is looked up by the fixed English text, so the placeholder has to stay in it
// literally. For a scene called Intro the English tip reads: Fire this one from “Intro”.
std::string switch_tip(std::string_view scene_name) {
    return text::replace_first(std::string(i18n::tr("Fire this one from “{scene}”")), "{scene}", scene_name);
}

std::string show_now_tip(std::string_view key_label) {
    return text::replace_first(
        std::string(i18n::tr("This scene's own is also on {key} and the phone remote")), "{key}", key_label);
}

bool new_button(ui::Ui& ui) {
    const ui::Response r = ui::button(ui, i18n::tr("New"));
    ui::on_hover_text(r, i18n::tr("Makes another name card you can fire separately"));
    return r.clicked;
}

void list_header(ui::Ui& ui, ListRequests& requests) {
    ui.horizontal([&](ui::Ui& row) {
        ui::rich_label(row, i18n::tr("Your name cards"), ui::FontId{"inter-semibold", 14.0f},
                       row.style().noninteractive.text);
        // The inner layout runs from the right, which puts the button at the far end of the
        // title's row.
        row.with_layout(ui::Layout::right_to_left(ui::Align::Center), [&](ui::Ui& end) {
            if (new_button(end))
                requests.new_card = true;
        });
    });
}

// Each click stores this row's id in the matching request and leaves the settings alone, because
// card_list is still walking its entries. `scene_card` says whether the active scene fires this
// card.
void row_buttons(ui::Ui& ui, const CardEntry& entry, bool scene_card, std::string_view scene_name,
                 ListRequests& requests) {
    // Right to left: the first drawn is the rightmost.
    ui.with_layout(ui::Layout::right_to_left(ui::Align::Center), [&](ui::Ui& end) {
        const ui::Response remove = ui::button(end, i18n::tr("Delete"));
        ui::on_hover_text(remove, i18n::tr("Removes it from every scene that fires it"));
        if (remove.clicked)
            requests.remove = entry.id;
        const ui::Response copy = ui::button(end, i18n::tr("Copy"));
        ui::on_hover_text(copy, i18n::tr("Makes a duplicate to edit into a variant"));
        if (copy.clicked)
            requests.copy = entry.id;
        if (enabled_button(end, entry.showable, i18n::tr("Play")).clicked)
            requests.play = entry.id;
        // Turning the scene's own card off means nothing: a scene always
        // fires the card last turned on, and the switch shows on again.
        bool on = scene_card;
        // `on` is a local the switch may flip. It is set from `scene_card` again on the next
        // frame, so a flip that makes no request leaves no trace.
        const ui::Response use = ui5::toggle_or_row(end, on, "");
        ui::on_hover_text(use, switch_tip(scene_name));
        if (use.changed && on)
            requests.use = entry.id;
    });
}

void card_row(App& app, ui::Ui& ui, const CardEntry& entry, ListRequests& requests) {
    const AppConfig& config = app.config();
    const Profile& scene = config.active_profile_ref();
    // The scene's choice is optional: when it is unset it equals no id, and each row shows its
    // switch off.
    const bool scene_card = scene.lower_third_id == entry.id;
    const std::string scene_name = scene.name;
    // Names can repeat or be empty, so the card's id keeps the widgets of one row apart from those
    // of the next.
    ui.push_id(entry.id, [&](ui::Ui& scope) {
        scope.horizontal([&](ui::Ui& row) {
            const ui::Response name =
                ui::selectable_label(row, app.selected_lower_third() == entry.id, entry.name);
            ui::on_hover_text(name, i18n::tr("Edit this one"));
            // Set at once rather than through `requests`, since it does not alter the list. As
            // show looks up the selection after the list, the editor already opens on this card in
            // the same frame.
            if (name.clicked)
                app.set_selected_lower_third(entry.id);
            muted_hint(row, entry.trigger);
            row_buttons(row, entry, scene_card, scene_name, requests);
        });
    });
}

void card_list(App& app, ui::Ui& ui, ListRequests& requests) {
    ui::group_frame(ui, [&](ui::Ui& frame) {
        list_header(frame, requests);
        // A snapshot for this frame: a card made or deleted by this frame's requests shows up in
        // the list, or leaves it, on the next one.
        const std::vector<CardEntry> entries = card_entries(app.config().lower_thirds.cards);
        if (entries.empty())
            ui5::info_label(frame, i18n::tr("None yet. Press New to make one."));
        for (const CardEntry& entry : entries)
            card_row(app, frame, entry, requests);
    });
}

// The blocks are independent, so two requests made in one frame are both carried out, and the
// later one sees the library as the earlier one left it. Each block that edits the settings
// publishes the scene itself.
void carry_out(App& app, const ListRequests& requests) {
    if (requests.new_card) {
        AppConfig& config = app.config_mut();
        const std::uint64_t id = config.lower_thirds.add(LowerThird{}, "Name card");
        // Selecting the new card opens the editor on it further down in the same frame.
        app.set_selected_lower_third(id);
        // The scene takes the new card only if it fires none yet; a choice already made is left
        // alone.
        if (!config.active_profile_ref().lower_third_id)
            config.active_profile_mut().lower_third_id = id;
        app.publish_scene();
    }
    if (requests.copy) {
        // If the id is no longer in the library, nothing is found and the request is dropped
        // without a message.
        if (const NamedLowerThird* from =
                LowerThirdLibrary::find(app.config().lower_thirds.cards, requests.copy)) {
            // Taken before add, which may move the entries.
            LowerThird card = from->card;
            const std::string name = from->name;
            const std::uint64_t id = app.config_mut().lower_thirds.add(std::move(card), name);
            // The duplicate is selected for editing, but unlike a new card it does not become the
            // scene's choice, even when the scene has none.
            app.set_selected_lower_third(id);
            app.publish_scene();
        }
    }
    if (requests.remove) {
        // Asked without a confirmation and taken from every scene: the undo
        // step is the way back.
        app.push_undo("lower-third");
        // The undo step has to be pushed before this point; taken later, it would hold settings
        // from which the card is already gone.
        AppConfig& config = app.config_mut();
        config.lower_thirds.remove(*requests.remove);
        // Each scene is checked, not just the active one, so no scene is left pointing at the
        // deleted id. The request holds a value here, so a scene without a card does not match.
        for (Profile& scene : config.profiles)
            if (scene.lower_third_id == requests.remove)
                scene.lower_third_id.reset();
        // With the selection cleared, show draws the hint to select a card instead of the editor.
        // Another card's selection stays.
        if (app.selected_lower_third() == requests.remove)
            app.set_selected_lower_third(std::nullopt);
        app.publish_scene();
    }
    // Changes the active scene only; the other scenes keep the cards they fire.
    if (requests.use) {
        app.config_mut().active_profile_mut().lower_third_id = *requests.use;
        app.publish_scene();
    }
    // Comes after the blocks that publish, so a play asked for together with an edit follows that
    // edit.
    if (requests.play)
        app.show_lower_third(*requests.play);
}

void sequence_buttons(App& app, ui::Ui& ui) {
    PublisherShared& shared = *app.publisher().shared();
    const std::size_t count = app.config().lower_thirds.cards_vec().size();
    // Read once, so both buttons agree within the frame: Run needs a stopped sequence, and Stop
    // needs a running one.
    const bool running = shared.sequence_running.load();
    ui.horizontal([&](ui::Ui& row) {
        const ui::Response run = enabled_button(row, count > 0 && !running, i18n::tr("Run the sequence"));
        ui::on_hover_text(run, i18n::tr("Plays every name card set to “In the sequence”, in order"));
        if (run.clicked) {
            // The buttons run nothing themselves but leave a number for the publisher's side: 1 to
            // run, 2 to stop. The exchange overwrites a command not yet taken, so the latest press
            // wins.
            shared.sequence_command.exchange(1);
            app.set_status(fmt::format("Running {} in order.", count));
        }
        if (enabled_button(row, running, i18n::tr("Stop")).clicked) {
            shared.sequence_command.exchange(2);
            app.set_status("Sequence stopped.");
        }
        muted_hint(row, count > 0 ? fmt::format("{}, in the sequence, in the order listed above.", count)
                                  : std::string("None are in the sequence yet."));
    });
}

void show_hide_row(App& app, ui::Ui& ui, const NamedLowerThird& card) {
    // Read on each frame, so the tooltip follows a changed hotkey.
    const std::string key = app.config().hotkeys.lower_third.label();
    // This asks whether a name card is showing, not which one. Hide can therefore take off a
    // different card from the one being edited.
    const bool showing = app.publisher().lower_third_showing();
    ui.horizontal([&](ui::Ui& row) {
        const ui::Response show = enabled_button(row, card.card.is_showable(), i18n::tr("Show it now"), 120);
        ui::on_hover_text(show, show_now_tip(key));
        if (show.clicked)
            app.show_lower_third(card.id);
        const ui::Response hide = enabled_button(row, showing, i18n::tr("Hide"), 70);
        ui::on_hover_text(hide, i18n::tr("Take it off now rather than waiting out the hold"));
        if (hide.clicked) {
            app.publisher().hide_lower_third();
            app.set_status(std::string(i18n::tr("Name card hidden.")));
        }
    });
}

void show_now_group(App& app, ui::Ui& ui, const NamedLowerThird& card) {
    ui::group_frame(ui, [&](ui::Ui& frame) {
        show_hide_row(app, frame, card);
        // The same test that greys out the button above, so the note appears exactly when the
        // button cannot be used.
        if (!card.card.is_showable())
            ui5::info_label(frame,
                            i18n::tr("Add some text below, or tick “Use this one”, before it will show "
                                     "anything."));
    });
}

void name_field(ui::Ui& ui, std::string& name, bool& changed) {
    ui::centred_row(ui, [&](ui::Ui& row) {
        ui::label(row, i18n::tr("Name:"));
        if (ui2_widgets::hinted_text_field(row, "lt-name", name, ui2_widgets::TextFieldSetup{}).changed)
            changed = true;
    });
}

void show(App& app, ui::Ui& ui) {
    muted_hint(ui,
               i18n::tr("A name and a role, over the picture. Each one animates on, holds, and takes itself "
                        "off again — there is nothing to switch back off. They live in one shared list, and "
                        "each scene picks which of them its key fires."));
    ui.add_space(6);
    ListRequests requests;
    card_list(app, ui, requests);
    // Has to stay between the list and the lookup below: the lookup must see this frame's new,
    // copied or deleted card, and a pointer taken before an add could be left dangling.
    carry_out(app, requests);
    ui.add_space(8);
    sequence_buttons(app, ui);
    ui.add_space(8);
    ui.add_space(6);
    ui::separator(ui);
    ui.add_space(6);

    const NamedLowerThird* found =
        LowerThirdLibrary::find(app.config().lower_thirds.cards, app.selected_lower_third());
    // Reached when nothing is selected, and also when the selected id is no longer in the library.
    if (!found) {
        muted_hint(ui, i18n::tr("Select one above to edit it."));
        return;
    }
    // A working copy: frames without an edit take no copy of the settings.
    NamedLowerThird work = *found;
    bool changed = false;
    card_editor(app, ui, work, changed);
    // A frame without an edit ends here, with no undo step and nothing published.
    if (!changed)
        return;
    // The settings from before this frame's edits are the undo step; quick
    // edits merge into one by the undo stack's rule.
    app.push_undo("lower-third");
    // The card is searched for again by id instead of writing through `found`, which was taken
    // before the settings were opened for change. If no card has the id any more, the edit is
    // dropped and the card is not added back.
    for (NamedLowerThird& entry : app.config_mut().lower_thirds.cards)
        if (entry.id == work.id) {
            // The loop has to end after this move, since its test reads `work`, which has just
            // been given away.
            entry = std::move(work);
            break;
        }
    app.publish_scene();
}

} // namespace zevo::lower_thirds_tab
