/*
 * Supplies the rows for scenes and for what they hold besides layers, such as groups, notes,
 * borders, text styles and transitions. Each row instantiates a text reader and a value reader for
 * its type, which makes this long table costly to compile. The rows reach callers through
 * check_types(), which copies them and sorts them among the other areas' rows.
 */
#include "tools/zevo-json/types.hpp"

#include "zevo-core/config/group_json.hpp"
#include "zevo-core/config/note_json.hpp"
#include "zevo-core/config/profile_json.hpp"
#include "zevo-core/config/split_screen_json.hpp"
#include "zevo-core/overlay/border_json.hpp"
#include "zevo-core/overlay/settings_json.hpp"
#include "zevo-core/overlay/style_json.hpp"
#include "zevo-core/transition/transition_json.hpp"

namespace zevo::tools {

// The check types of scenes and the records they hold besides layers.
std::vector<CheckType> scene_check_types() {
    // Alphabetical order here only helps the reader, as the merged table is sorted again. A name
    // already used in another area would give two rows, because nothing removes duplicates.
    return {
        check_type<Anchor>("Anchor"),
        check_type<Backdrop>("Backdrop"),
        check_type<BlankMode>("BlankMode"),
        check_type<BlankSettings>("BlankSettings"),
        check_type<BorderFill>("BorderFill"),
        check_type<BorderSettings>("BorderSettings"),
        check_type<Caption>("Caption"),
        check_type<CaptionAlign>("CaptionAlign"),
        check_type<CountdownBehaviour>("CountdownBehaviour"),
        check_type<Direction>("Direction"),
        check_type<Group>("Group"),
        check_type<GroupMember>("GroupMember"),
        check_type<MusicSettings>("MusicSettings"),
        check_type<Note>("Note"),
        check_type<NoteAlign>("NoteAlign"),
        check_type<PointerHalo>("PointerHalo"),
        check_type<Profile>("Profile"),
        check_type<Slot>("Slot"),
        check_type<SlotShape>("SlotShape"),
        check_type<SplitScreen>("SplitScreen"),
        check_type<TextAlign>("TextAlign"),
        check_type<TextStyle>("TextStyle"),
        check_type<Transition>("Transition"),
        check_type<TransitionKind>("TransitionKind"),
        check_type<ZoomMode>("ZoomMode"),
    };
}

} // namespace zevo::tools
