/*
 * Checks the undo stack with short strings as documents and made-up times, so the merge window is
 * tested without real waiting. A push stores the document as it was before an edit. Undo and redo
 * take the current document, keep it for the opposite direction and return the one to show, so
 * callers must pass in what they hold at that moment. The last test does the same with the
 * application's real configuration.
 */
#include "zevo-app/shell/undo.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

using Stack = zevo::BasicUndoStack<std::string>;
using namespace std::chrono_literals;

namespace {
// A fixed starting point; the tests add offsets to it, and only the differences matter.
const Stack::Clock::time_point t0{};
}

TEST(UndoStack, KeepsTheNewestFortySteps) {
    Stack stack;
    // Pushes doc0 to doc40 one second apart, too far apart to merge despite the shared label. With
    // room for 40, doc0 drops out and doc1 is the oldest left.
    for (int i = 0; i < 41; ++i)
        stack.push("add-element", "doc" + std::to_string(i), t0 + i * 1s);
    EXPECT_EQ(stack.undo_count(), 40u);
    std::string current = "now";
    std::optional<std::string> last;
    while (auto doc = stack.undo(current)) {
        last = doc;
        current = *doc;
    }
    EXPECT_EQ(last, "doc1"); // the first snapshot is gone
}

TEST(UndoStack, SameLabelPushesWithinTheWindowMergeIntoOneStep) {
    Stack stack;
    stack.push("canvas-drag", "before drag", t0);
    stack.push("canvas-drag", "mid 1", t0 + 500ms);
    stack.push("canvas-drag", "mid 2", t0 + 1000ms);
    // This is 1600 ms after the first push but only 600 ms after the latest, and it still merges:
    // each merged push moves the window along. The next gap, 800 ms, is too long.
    stack.push("canvas-drag", "mid 3", t0 + 1600ms);
    EXPECT_EQ(stack.undo_count(), 1u);
    stack.push("canvas-drag", "second drag", t0 + 2400ms); // 800 ms after the last push
    EXPECT_EQ(stack.undo_count(), 2u);
    EXPECT_EQ(stack.undo("now"), "second drag");
    // The merged step kept its first snapshot; the "mid" ones were dropped, so one undo goes back
    // to before the whole drag.
    EXPECT_EQ(stack.undo("second drag"), "before drag");
}

TEST(UndoStack, DifferentLabelsNeverMerge) {
    Stack stack;
    stack.push("canvas-drag", "a", t0);
    stack.push("canvas-nudge", "b", t0 + 100ms);
    EXPECT_EQ(stack.undo_count(), 2u);
}

TEST(UndoStack, AMergeKeyKeepsQuickEditsOfTwoElementsApart) {
    Stack stack;
    stack.push("palette-edit", "before 1", t0, "layer:1");
    stack.push("palette-edit", "mid 1", t0 + 100ms, "layer:1");
    EXPECT_EQ(stack.undo_count(), 1u);
    // Same label and only 100 ms later, but the other key makes it a step of its own.
    stack.push("palette-edit", "before 2", t0 + 200ms, "layer:2");
    EXPECT_EQ(stack.undo_count(), 2u);
    // A push without a key after a keyed one is another edit too.
    stack.push("palette-edit", "plain", t0 + 300ms);
    EXPECT_EQ(stack.undo_count(), 3u);
    stack.push("palette-edit", "plain again", t0 + 400ms);
    EXPECT_EQ(stack.undo_count(), 3u);
    // The result is "plain", not "plain again", because a merge keeps the older snapshot.
    EXPECT_EQ(stack.undo("now"), "plain");
    EXPECT_EQ(stack.undo("plain"), "before 2");
    EXPECT_EQ(stack.undo("before 2"), "before 1");
}

TEST(UndoStack, PushAfterUndoStartsANewStepAndClearsRedo) {
    Stack stack;
    stack.push("rename-scene", "a", t0);
    ASSERT_EQ(stack.undo("b"), "a");
    EXPECT_EQ(stack.redo_count(), 1u);
    // The label matches and only 100 ms have passed, yet this is a new step. It also empties the
    // redo side, so "b" can no longer be reached.
    stack.push("rename-scene", "a", t0 + 100ms);
    EXPECT_EQ(stack.undo_count(), 1u);
    EXPECT_EQ(stack.redo_count(), 0u);
}

TEST(UndoStack, UndoUndoRedoRestoresTheStateBeforeTheSecondUndo) {
    Stack stack;
    stack.push("new-scene", "one", t0);
    stack.push("new-scene", "two", t0 + 1s);
    std::string doc = "three";
    doc = stack.undo(doc).value(); // two
    doc = stack.undo(doc).value(); // one
    // After two undos the redo side holds "three" and "two". Redo takes "two", the latest, and
    // puts "one" back on the undo side, leaving one entry on each.
    doc = stack.redo(doc).value();
    EXPECT_EQ(doc, "two");
    EXPECT_EQ(stack.redo_count(), 1u);
    EXPECT_EQ(stack.undo_count(), 1u);
}

TEST(UndoStack, NothingToUndoOrRedoChangesNothing) {
    Stack stack;
    EXPECT_EQ(stack.undo("x"), std::nullopt);
    EXPECT_EQ(stack.redo("x"), std::nullopt);
    stack.push("split", "a", t0);
    ASSERT_TRUE(stack.undo("b"));
    // An undo that finds nothing must not store its argument for redo, so the count stays at 1.
    EXPECT_EQ(stack.undo("a"), std::nullopt);
    EXPECT_EQ(stack.redo_count(), 1u);
}

TEST(UndoStack, TheEditorsStackRestoresTheWholeDocument) {
    zevo::UndoStack stack;
    zevo::AppConfig doc;
    const zevo::AppConfig before = doc;
    // The push has to come before the edits. Both changes below then belong to one step, and a
    // single undo reverts the two.
    stack.push("rename-scene", doc, t0);
    doc.profiles[0].name = "Interview";
    doc.remote_port = 9100;
    auto restored = stack.undo(doc);
    ASSERT_TRUE(restored);
    EXPECT_EQ(*restored, before);
    // Redo returns the edited document that was handed to undo above.
    auto again = stack.redo(*restored);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->profiles[0].name, "Interview");
}
