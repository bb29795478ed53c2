// Scene sets: normalising, names, queries, and every operation with its
// error texts, on small documents built here.
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zevo {
namespace {

using Names = std::vector<std::string>;

// Only the name and the scenes are filled in, every other field keeps its default. One scene "S"
// is the default so that normalize has no reason to add one; passing {} asks for a set without
// scenes.
Preset parked(std::string name, std::vector<std::string> scenes = {"S"}) {
    Preset p;
    p.name = std::move(name);
    // The loop variable is a plain reference because each name is moved out of the by-value
    // parameter.
    for (auto& s : scenes)
        p.scenes.push_back(Profile::make(std::move(s)));
    return p;
}

// Reduces scenes to their names, so comparisons built on it see which scenes there are and in what
// order, but not a changed source or layout.
Names scene_names(const std::vector<Profile>& scenes) {
    Names out;
    for (const auto& s : scenes)
        out.push_back(s.name);
    return out;
}

// Active set "A" with scenes a1, a2; parked "B" (b1) and "C" (c1).
AppConfig three_sets() {
    AppConfig c;
    c.profiles = {Profile::make("a1"), Profile::make("a2")};
    c.scene_sets.active = "A";
    c.scene_sets.parked = {parked("B", {"b1"}), parked("C", {"c1"})};
    // The order list is still empty here. normalize puts the active set first and the parked ones
    // after it as stored, which gives A, B, C; the tests below count on that starting order.
    SceneSets::normalize(c);
    return c;
}

// The expected error whenever an operation has to find "Ghost" and cannot. The quotes around the
// name are the curly U+201C and U+201D, so a text with straight quotes does not match.
const std::string no_set_b = "There is no set called \u201cGhost\u201d.";

TEST(SceneSetsNormalize, AFreshDocumentGetsItsFirstSet) {
    AppConfig c;
    // The query already answers with the name that normalize stores afterwards, so the list is
    // usable before the document has been normalised.
    EXPECT_EQ(SceneSets::ordered_names(c), Names{"My scenes"});
    SceneSets::normalize(c);
    EXPECT_EQ(c.scene_sets.active, "My scenes");
    EXPECT_TRUE(c.scene_sets.parked.empty());
    EXPECT_EQ(c.scene_sets.order, Names{"My scenes"});
}

TEST(SceneSetsNormalize, ParkedSetsAreCleanedAndNoneIsLost) {
    AppConfig c;
    c.scene_sets.active = " A ";
    // Five cases in one list. "Show" stays; " Show " trims to a taken name and becomes "Show (2)";
    // the blank one becomes "Scene set"; "Empty" keeps its name and gains a scene; " A " trims to
    // "A", which differs from the untrimmed active name and so needs no number.
    c.scene_sets.parked = {parked("Show"), parked(" Show ", {"second"}), parked("   "), parked("Empty", {}),
                           parked(" A ", {"like active"})};
    // "Ghost" names no set and the second "Show" is a repeat, so both are dropped. " A " matches
    // the active name exactly as stored. The four sets not listed follow in their parked order.
    c.scene_sets.order = {"Show", "Ghost", " A ", "Show"};
    SceneSets::normalize(c);
    EXPECT_EQ(c.scene_sets.active, " A "); // kept as stored
    Names names;
    for (const auto& p : c.scene_sets.parked)
        names.push_back(p.name);
    // A taken name keeps its set under a numbered name.
    EXPECT_EQ(names, (Names{"Show", "Show (2)", "Scene set", "Empty", "A"}));
    // The renamed set still holds its own scene, so the clash neither merged it with the first
    // "Show" nor replaced its content.
    EXPECT_EQ(scene_names(c.scene_sets.parked[1].scenes), Names{"second"});
    EXPECT_EQ(scene_names(c.scene_sets.parked[3].scenes), Names{"Default"});
    EXPECT_EQ(c.scene_sets.order, (Names{"Show", " A ", "Show (2)", "Scene set", "Empty", "A"}));
}

TEST(SceneSetsNormalize, TheRenamedDuplicateAvoidsLaterNames) {
    AppConfig c;
    c.scene_sets.active = "X";
    // The first parked set clashes with the active "X". Number 2 looks free if only the names
    // before it are considered, but the next parked set already owns "X (2)". All stored names
    // have to be known before a number is picked, hence "X (3)", and the set that already had a
    // valid name keeps it.
    c.scene_sets.parked = {parked("X"), parked("X (2)")};
    SceneSets::normalize(c);
    EXPECT_EQ(c.scene_sets.parked[0].name, "X (3)");
    EXPECT_EQ(c.scene_sets.parked[1].name, "X (2)");
}

TEST(SceneSetsNormalize, OrderKeepsKnownNamesAndAppendsTheRest) {
    AppConfig c;
    c.scene_sets.active = "A";
    c.scene_sets.parked = {parked("B"), parked("C")};
    // The active set gets no special place: "B" stays ahead of "A" because the stored list says
    // so, and "C", which is missing from the list, goes to the end.
    c.scene_sets.order = {"B", "Ghost", "A", "B"};
    SceneSets::normalize(c);
    EXPECT_EQ(c.scene_sets.order, (Names{"B", "A", "C"}));
}

TEST(SceneSets, UniqueNamesAndQueries) {
    AppConfig c = three_sets();
    // A blank request falls back to "Scene set". The call only proposes a name and stores nothing,
    // so it takes the create_set below to make that name taken and push the next blank request to
    // "Scene set (2)".
    EXPECT_EQ(SceneSets::unique_name(c, "  "), "Scene set");
    EXPECT_EQ(SceneSets::unique_name(c, " B "), "B (2)");
    SceneSets::create_set(c, "Scene set", false);
    EXPECT_EQ(SceneSets::unique_name(c, "  "), "Scene set (2)");

    EXPECT_EQ(SceneSets::scene_count(c, "A"), 2u);
    EXPECT_EQ(SceneSets::scene_count(c, "B"), 1u);
    // Lookup is case-sensitive. An unknown set gives nullopt here, which keeps it apart from a set
    // with zero scenes, whereas scenes_of answers an unknown name with an empty list.
    EXPECT_EQ(SceneSets::scene_count(c, "b"), std::nullopt);
    EXPECT_EQ(scene_names(SceneSets::scenes_of(c, "C")), Names{"c1"});
    EXPECT_TRUE(SceneSets::scenes_of(c, "Ghost").empty());
    // The names-only query has to agree with the full one in all three situations: the active set,
    // a parked set and an unknown name.
    for (const char* name : {"A", "C", "Ghost"})
        EXPECT_EQ(SceneSets::scene_names_of(c, name), scene_names(SceneSets::scenes_of(c, name))) << name;
    // The active set has no entry in the parked list; its scenes are in c.profiles. set_contents
    // therefore has to build its result from the live fields for "A".
    EXPECT_EQ(SceneSets::set_contents(c, "A")->name, "A");
    EXPECT_EQ(scene_names(SceneSets::set_contents(c, "A")->scenes), (Names{"a1", "a2"}));
    EXPECT_EQ(SceneSets::set_contents(c, "Ghost").error(), no_set_b);
}

TEST(SceneSets, SwitchSwapsTheLiveContent) {
    AppConfig c = three_sets();
    // The live scene index has to travel with set A; it is checked as active_scene of the parked A
    // after the switch.
    c.active_profile = 1;
    // This reference points into the parked vector. It serves only to prepare the set and must not
    // be used after the switch, which takes an element out and puts another in.
    auto& b = c.scene_sets.parked[0];
    b.scenes = {Profile::make("b1"), Profile::make("b2"), Profile::make("b3")};
    // Out of range for three scenes, so the switch has to clamp it to the last index, 2.
    b.active_scene = 7;
    NamedSource four;
    four.id = 4;
    NamedSource nine;
    nine.id = 9;
    b.sources.sources = {four, nine};
    // Too low for the ids 4 and 9 already in the library. The switch raises it to 9 + 1 = 10, so a
    // new source cannot receive an id in use. The empty lower third library ends at 1.
    b.sources.next_id = 0;
    c.hotkeys.positional_profiles = false;

    ASSERT_TRUE(SceneSets::switch_to(c, "B"));
    EXPECT_EQ(c.scene_sets.active, "B");
    EXPECT_EQ(scene_names(c.profiles), (Names{"b1", "b2", "b3"}));
    EXPECT_EQ(c.active_profile, 2u);
    EXPECT_EQ(c.sources.next_id, 10u);
    EXPECT_EQ(c.lower_thirds.next_id, 1u);
    EXPECT_FALSE(c.hotkeys.positional_profiles); // never touched
    ASSERT_EQ(c.scene_sets.parked.size(), 2u);
    // The parked list was B, C. B leaves it and A goes in at the end, so positions in this list
    // change on a switch; only the separate order list keeps each set's place.
    EXPECT_EQ(c.scene_sets.parked[1].name, "A");
    EXPECT_EQ(scene_names(c.scene_sets.parked[1].scenes), (Names{"a1", "a2"}));
    EXPECT_EQ(c.scene_sets.parked[1].active_scene, 1u);
    EXPECT_EQ(c.scene_sets.order, (Names{"A", "B", "C"})); // places kept

    // Comparing whole documents shows that switching to the active set is a success that changes
    // nothing at all, not a round trip through the parked list.
    const AppConfig before = c;
    EXPECT_TRUE(SceneSets::switch_to(c, "B")); // already active
    EXPECT_EQ(c, before);
    EXPECT_EQ(SceneSets::switch_to(c, "Ghost").error(), no_set_b);
}

TEST(SceneSets, ASetWithoutScenesGetsADefaultSceneWhenActive) {
    AppConfig c = three_sets();
    // three_sets has already run normalize, so clearing the scenes afterwards is what gets an
    // empty set past it. The switch has to add the "Default" scene itself.
    c.scene_sets.parked[0].scenes.clear(); // as a hand-edited file could hold
    ASSERT_TRUE(SceneSets::switch_to(c, "B"));
    EXPECT_EQ(scene_names(c.profiles), Names{"Default"});
}

TEST(SceneSets, CreateParksANewSet) {
    AppConfig c = three_sets();
    // The name is trimmed, found taken and numbered. Callers have to go on with the returned name,
    // since it can differ from the one they passed.
    EXPECT_EQ(SceneSets::create_set(c, " B ", false), "B (2)");
    // Refers into the parked vector, so it must not be read after the second create_set below,
    // which may reallocate the storage.
    const Preset& fresh = c.scene_sets.parked.back();
    EXPECT_EQ(scene_names(fresh.scenes), Names{"Default"});
    // A set made from nothing carries no save time, unlike a duplicate, whose saved_at is above 0.
    EXPECT_EQ(fresh.saved_at, 0u);
    EXPECT_EQ(fresh.app_version, "0.3.1");
    EXPECT_EQ(fresh.hotkeys, Hotkeys{});
    EXPECT_EQ(fresh.sources, SourceLibrary{});
    EXPECT_EQ(c.scene_sets.order.back(), "B (2)");
    EXPECT_EQ(c.scene_sets.active, "A");

    // With true, the new set starts with the scenes of the active set instead of the single
    // default one.
    EXPECT_EQ(SceneSets::create_set(c, "Copy", true), "Copy");
    EXPECT_EQ(scene_names(c.scene_sets.parked.back().scenes), (Names{"a1", "a2"}));
}

TEST(SceneSets, RenameChecksInOrder) {
    AppConfig c = three_sets();
    EXPECT_EQ(SceneSets::rename_set(c, "B", " \t").error(), "A set needs a name.");
    // No set "Ghost" exists, yet this succeeds: the trimmed new name equals the old one, and that
    // check returns before the set is looked up.
    EXPECT_EQ(SceneSets::rename_set(c, "Ghost", " Ghost ").value(), "Ghost"); // same after trimming
    EXPECT_EQ(SceneSets::rename_set(c, "B", "C").error(), "There is already a set called \u201cC\u201d.");
    // "New" is free, so only now does the missing set itself come up as the error.
    EXPECT_EQ(SceneSets::rename_set(c, "Ghost", "New").error(), no_set_b);
    EXPECT_EQ(SceneSets::rename_set(c, "B", " b ").value(), "b"); // names are case-sensitive
    EXPECT_EQ(SceneSets::rename_set(c, "A", "Live").value(), "Live");
    EXPECT_EQ(c.scene_sets.active, "Live");
    // A rename replaces the entry in place. Were the old name left behind, normalize would treat
    // it as unknown, drop it and move the set to the end.
    EXPECT_EQ(c.scene_sets.order, (Names{"Live", "b", "C"}));
}

TEST(SceneSets, DuplicateNumbersItsCopies) {
    AppConfig c = three_sets();
    EXPECT_EQ(SceneSets::duplicate_set(c, "B").value(), "B copy");
    EXPECT_EQ(SceneSets::duplicate_set(c, "B").value(), "B copy (2)");
    EXPECT_EQ(scene_names(c.scene_sets.parked.back().scenes), Names{"b1"});
    // The source may also be the active set, which is not in the parked list; the copy is parked
    // all the same.
    EXPECT_EQ(SceneSets::duplicate_set(c, "A").value(), "A copy");
    EXPECT_GT(c.scene_sets.parked.back().saved_at, 0u);
    EXPECT_EQ(SceneSets::duplicate_set(c, "Ghost").error(), no_set_b);
    // Copies go to the end in the order they were made, not next to the set they came from.
    EXPECT_EQ(c.scene_sets.order, (Names{"A", "B", "C", "B copy", "B copy (2)", "A copy"}));
}

TEST(SceneSets, DeleteMovesToANeighbourFirst) {
    AppConfig c = three_sets();
    EXPECT_EQ(SceneSets::delete_set(c, "Ghost").error(), no_set_b);
    // A parked set goes without touching the live content.
    const auto live = c.profiles;
    ASSERT_TRUE(SceneSets::delete_set(c, "B"));
    EXPECT_EQ(c.profiles, live);
    EXPECT_EQ(c.scene_sets.order, (Names{"A", "C"}));
    // The active set, last in order: the one before it becomes active.
    ASSERT_TRUE(SceneSets::switch_to(c, "C"));
    // The order is now A, C. C has no successor, so A is brought back from the parked list,
    // together with the scenes the earlier switch stored there, before C is dropped.
    ASSERT_TRUE(SceneSets::delete_set(c, "C"));
    EXPECT_EQ(c.scene_sets.active, "A");
    EXPECT_EQ(scene_names(c.profiles), (Names{"a1", "a2"}));
    // The deleted set must not be parked on the way out, as a normal switch would do; with A live
    // again nothing is left in the list.
    EXPECT_TRUE(c.scene_sets.parked.empty());
    EXPECT_EQ(SceneSets::delete_set(c, "A").error(), "That is your only set, so it cannot be deleted.");
}

TEST(SceneSets, DeletingTheActiveSetPrefersTheNextOne) {
    AppConfig c = three_sets();
    // A is first of A, B, C. Its successor B becomes active, and only a set at the end of the
    // order falls back to the one before it.
    ASSERT_TRUE(SceneSets::delete_set(c, "A"));
    EXPECT_EQ(c.scene_sets.active, "B");
    EXPECT_EQ(c.scene_sets.order, (Names{"B", "C"}));
}

TEST(SceneSets, ImportTakesOverAPresetAsAParkedSet) {
    AppConfig c = three_sets();
    // A preset with a blank name, no scenes, an index out of range and a card id above the
    // counter, so one import has to repair all of them: the index 4 becomes 0 and the card id 6
    // makes next_id 7.
    Preset p = parked("  ", {});
    p.active_scene = 4;
    NamedLowerThird card;
    card.id = 6;
    p.lower_thirds.cards = {card};
    // The fallback name differs from the "Scene set" that a blank name gets elsewhere.
    EXPECT_EQ(SceneSets::import_set(c, p), "Imported set");
    const Preset& in = c.scene_sets.parked.back();
    EXPECT_EQ(in.name, "Imported set");
    EXPECT_EQ(scene_names(in.scenes), Names{"Default"});
    EXPECT_EQ(in.active_scene, 0u);
    EXPECT_EQ(in.lower_thirds.next_id, 7u);
    EXPECT_EQ(in.sources.next_id, 1u);
    // An import never replaces a set of the same name; it is numbered beside it.
    EXPECT_EQ(SceneSets::import_set(c, parked("B")), "B (2)");
    EXPECT_EQ(c.scene_sets.active, "A");
}

TEST(SceneSets, MoveSceneCarriesItsSourceAndName) {
    AppConfig c = three_sets();
    c.profiles = {Profile::make("a0"), Profile::make("a1"), Profile::make("Intro"), Profile::make("a3"),
                  Profile::make("a4")};
    // The active scene is the very one that will be moved.
    c.active_profile = 2;
    const auto cam = c.sources.add(CameraSource{}, "Cam");
    c.profiles[2].source_id = cam;
    // A setting outside the source value itself, which shows that the whole library record is
    // copied.
    c.sources.sources[0].flip_h = true;
    auto& b = c.scene_sets.parked[0];
    // Both "Intro" and "Intro (2)" are taken in the target, so the arriving scene has to become
    // "Intro (3)".
    b.scenes = {Profile::make("Intro"), Profile::make("Intro (2)"), Profile::make("b2")};
    b.active_scene = 1;

    // The returned text is the name the scene had before the move, not the "Intro (3)" it gets in
    // the target.
    EXPECT_EQ(SceneSets::move_scene(c, 2, "B").value(), "Intro");
    EXPECT_EQ(c.scene_sets.active, "A");
    EXPECT_EQ(scene_names(c.profiles), (Names{"a0", "a1", "a3", "a4"}));
    EXPECT_EQ(c.active_profile, 2u);         // now the next scene
    EXPECT_EQ(c.sources.sources.size(), 1u); // stays where the scene left
    // The set is looked up by name, so the test does not depend on where it sits in the parked
    // list.
    const Preset& target = *std::find_if(c.scene_sets.parked.begin(), c.scene_sets.parked.end(),
                                         [](const Preset& p) { return p.name == "B"; });
    EXPECT_EQ(scene_names(target.scenes), (Names{"Intro", "Intro (2)", "b2", "Intro (3)"}));
    EXPECT_EQ(target.active_scene, 1u);
    ASSERT_EQ(target.sources.sources.size(), 1u);
    EXPECT_EQ(target.sources.sources[0].source, Source(CameraSource{}));
    EXPECT_TRUE(target.sources.sources[0].flip_h);
    // Ids belong to one library. The moved scene has to point at the record in the target's
    // library, whatever id that copy received there.
    EXPECT_EQ(target.scenes[3].source_id, target.sources.sources[0].id);
}

TEST(SceneSets, MoveSceneFromBeforeTheActiveOne) {
    AppConfig c = three_sets();
    c.profiles = {Profile::make("0"), Profile::make("1"), Profile::make("2"), Profile::make("3")};
    c.active_profile = 3;
    // Taking out index 0 shifts the rest down by one, so the active index drops from 3 to 2 and
    // still means the scene "3".
    ASSERT_TRUE(SceneSets::move_scene(c, 0, "C"));
    EXPECT_EQ(c.active_profile, 2u);
}

TEST(SceneSets, MoveSceneErrors) {
    AppConfig c = three_sets();
    EXPECT_EQ(SceneSets::move_scene(c, 0, "A").error(), "That scene is already in that set.");
    EXPECT_EQ(SceneSets::move_scene(c, 0, "Ghost").error(), no_set_b);
    // The set has two scenes, so index 2 is the first one past the end.
    EXPECT_EQ(SceneSets::move_scene(c, 2, "B").error(), "There is no such scene.");
    c.profiles.pop_back();
    EXPECT_EQ(SceneSets::move_scene(c, 0, "B").error(),
              "A set needs at least one scene, so its last one cannot be moved out.");
}

TEST(SceneSets, Reorder) {
    struct Case {
        // Both are positions in the order list; to is where the moved name stands once the move is
        // complete.
        std::size_t from, to;
        Names order;
    };
    // From A, B, C, moving 0 to 2 takes A out and puts it back at index 2, giving B, C, A. With
    // three sets, 3 is out of range on either side, and the order then stays as it was.
    const Case cases[] = {
        {0, 2, {"B", "C", "A"}}, {2, 0, {"C", "A", "B"}}, {1, 1, {"A", "B", "C"}},
        {3, 0, {"A", "B", "C"}}, {0, 3, {"A", "B", "C"}},
    };
    for (const auto& c : cases) {
        AppConfig config = three_sets();
        SceneSets::reorder(config, c.from, c.to);
        EXPECT_EQ(config.scene_sets.order, c.order) << c.from << "->" << c.to;
    }
}

} // namespace
} // namespace zevo
