/*
 * Checks when name cards fire and which of them then plays, using made-up ticks so that waits of
 * seconds take no real time. The builders make cards, ticks and cues; poll_triggers reads one tick
 * against the cards and returns the ids that fire, and card_to_play picks at most one id to show
 * and keeps others waiting. Both work on one LowerThirdTriggers object, which carries the sequence
 * run, earlier firings, cue timers and waiting cards from call to call, so it must be kept between
 * ticks. A sequence has to be started on that object before polling can deliver its cards. Cue
 * matching and calendar fields are checked on their own.
 */
#include "zevo-core/lower_third/time_of_day.hpp"
#include "zevo-core/lower_third/triggers.hpp"

#include <gtest/gtest.h>

namespace {

using zevo::AutoTrigger;
using zevo::CueMatch;
using zevo::LowerThirdSequence;
using zevo::LowerThirdTriggers;
using zevo::NamedLowerThird;
using zevo::ScreenCue;
using zevo::TriggerInputs;
namespace at = zevo::auto_trigger;
namespace lt = zevo::lower_third;
using Ids = std::vector<std::uint64_t>;

// The card itself keeps its new-card values, so it is enabled and has text; tests that need a card
// that cannot be shown switch it off afterwards.
NamedLowerThird entry(std::uint64_t id, AutoTrigger trigger) {
    NamedLowerThird e;
    e.id = id;
    e.name = "Card " + std::to_string(id);
    e.auto_trigger = trigger;
    return e; // the default card plays 4800 ms
}

// Only the millisecond clock varies. The date and time stay at day 100, 14:30, so a card set for
// 14:30 is due on such a tick, and neither screen text nor a fingerprint is present.
TriggerInputs tick(std::uint64_t now_ms) {
    TriggerInputs in;
    in.now_ms = now_ms;
    in.day_of_year = 100;
    in.hour = 14;
    in.minute = 30;
    return in;
}

// Even an empty string counts as recognised text here, which differs from a plain tick that has
// none.
TriggerInputs text_tick(std::uint64_t now_ms, std::string text) {
    TriggerInputs in = tick(now_ms);
    in.screen_text = std::move(text);
    return in;
}

// Sets the match kind explicitly because a fresh cue looks for a picture. Ignoring case stays on,
// as in a new cue.
ScreenCue text_cue(std::string words, std::uint32_t delay_ms, bool once = true) {
    ScreenCue cue;
    cue.match_on = CueMatch::Text;
    cue.text = std::move(words);
    cue.delay_ms = delay_ms;
    cue.once_per_appearance = once;
    return cue;
}

// Starting copies the ids of the InSequence cards into the queue and makes the first one due at
// the given time. Cards with other triggers are left out.
TEST(LowerThirdSequence, StartTakesTheSequenceCardsInLibraryOrder) {
    std::vector<NamedLowerThird> cards = {entry(1, at::InSequence{}), entry(2, at::Manual{}),
                                          entry(3, at::InSequence{})};
    cards[2].card.enabled = false; // disabled cards still take their turn
    std::optional<LowerThirdSequence> run;
    EXPECT_TRUE(LowerThirdSequence::start(run, cards, 700));
    ASSERT_TRUE(run);
    EXPECT_EQ(run->queue, (std::deque<std::uint64_t>{1, 3}));
    EXPECT_EQ(run->next_due_ms, 700u);
    const std::vector<NamedLowerThird> none = {entry(2, at::Manual{})};
    // With no sequence cards the start reports false and also ends the run that was going, so a
    // failed start does not leave the old queue behind.
    EXPECT_FALSE(LowerThirdSequence::start(run, none, 800));
    EXPECT_FALSE(run);
    LowerThirdSequence::start(run, cards, 900);
    LowerThirdSequence::clear(run);
    EXPECT_FALSE(run);
}

// The first card is due at the start itself; its own pause is added after its play time and delays
// the card that follows. Card 1 fires at 1000, so card 2 is due at 1000 + 500 + 4800 = 6300: the
// tick at 6299 is too early, and the one at 6310 fires it late rather than missing it.
TEST(LowerThirdPoll, SequenceWaitsForEachCardsPlayAndPause) {
    const std::vector<NamedLowerThird> cards = {entry(1, at::InSequence{500}), entry(2, at::InSequence{0})};
    LowerThirdTriggers t;
    LowerThirdSequence::start(t.sequence, cards, 1000);
    EXPECT_EQ(lt::poll_triggers(t, cards, tick(1000)), Ids{1});
    EXPECT_EQ(t.sequence->next_due_ms, 1000u + 500 + 4800);
    EXPECT_EQ(lt::poll_triggers(t, cards, tick(6299)), Ids{});
    EXPECT_EQ(lt::poll_triggers(t, cards, tick(6310)), Ids{2});
    EXPECT_FALSE(t.sequence); // the run ends as its last card fires
    EXPECT_EQ(lt::poll_triggers(t, cards, tick(20000)), Ids{});
}

// The queue holds ids from the start, so it can name a card that has since gone. Such an id is
// dropped without firing and uses up one tick, but the due time stays at 0, which lets card 2 fire
// on the very next tick.
TEST(LowerThirdPoll, SequenceSkipsARemovedCardOnTheNextTick) {
    std::vector<NamedLowerThird> cards = {entry(1, at::InSequence{}), entry(2, at::InSequence{}),
                                          entry(3, at::InSequence{})};
    LowerThirdTriggers t;
    LowerThirdSequence::start(t.sequence, cards, 0);
    cards.erase(cards.begin()); // removed after the start
    EXPECT_EQ(lt::poll_triggers(t, cards, tick(0)), Ids{});
    EXPECT_EQ(t.sequence->next_due_ms, 0u);
    EXPECT_EQ(lt::poll_triggers(t, cards, tick(33)), Ids{2});
    // A card whose trigger changed meanwhile waits only for its play time.
    cards[1].auto_trigger = at::Manual{};
    // After the erase, index 1 is card 3. It has become Manual but is still in the queue, so it
    // fires all the same, at 33 + 500 + 4800 = 5333, once card 2 has had its pause and play time.
    EXPECT_EQ(lt::poll_triggers(t, cards, tick(33 + 500 + 4800)), (Ids{3}));
}

// Many ticks fall within the same minute, so a card that has fired must be remembered for that
// day. A second tick at 9:00 on day 10 gives nothing, and 9:00 on day 11 fires again. The
// millisecond clock is 0 throughout: the day, hour and minute alone decide.
TEST(LowerThirdPoll, TimeOfDayFiresOncePerDay) {
    const std::vector<NamedLowerThird> cards = {entry(5, at::AtTime{9, 0})};
    LowerThirdTriggers t;
    auto when = [](std::uint32_t day, std::uint8_t hour, std::uint8_t minute) {
        TriggerInputs in = tick(0);
        in.day_of_year = day;
        in.hour = hour;
        in.minute = minute;
        return in;
    };
    EXPECT_EQ(lt::poll_triggers(t, cards, when(10, 8, 59)), Ids{});
    EXPECT_EQ(lt::poll_triggers(t, cards, when(10, 9, 0)), Ids{5});
    EXPECT_EQ(lt::poll_triggers(t, cards, when(10, 9, 0)), Ids{});
    EXPECT_EQ(lt::poll_triggers(t, cards, when(10, 9, 1)), Ids{});
    EXPECT_EQ(lt::poll_triggers(t, cards, when(11, 9, 0)), Ids{5});
}

// The delay runs from the first sighting of the current appearance. The sighting at 0 is broken at
// 1600, so the count starts afresh at 2500 and is complete at 4500, exactly 2000 ms later; the
// tick at 4000 has no text and leaves the count running.
TEST(LowerThirdPoll, CueMustBeSeenForItsDelayWithoutABreak) {
    const std::vector<NamedLowerThird> cards = {entry(7, text_cue("Q&A", 2000))};
    LowerThirdTriggers t;
    EXPECT_EQ(lt::poll_triggers(t, cards, text_tick(0, "now: Q&A")), Ids{});
    EXPECT_EQ(lt::poll_triggers(t, cards, text_tick(1500, "now: Q&A")), Ids{});
    EXPECT_EQ(lt::poll_triggers(t, cards, text_tick(1600, "slides")), Ids{}); // gone before 2000 ms
    EXPECT_EQ(lt::poll_triggers(t, cards, text_tick(2500, "Q&A")), Ids{});    // timer starts again
    // Ticks without recognised text neither continue nor end the appearance.
    EXPECT_EQ(lt::poll_triggers(t, cards, tick(4000)), Ids{});
    EXPECT_EQ(lt::poll_triggers(t, cards, text_tick(4500, "Q&A")), Ids{7});
    EXPECT_EQ(lt::poll_triggers(t, cards, text_tick(9000, "Q&A")), Ids{}); // once per appearance
    // Text that was read but is empty ends the appearance, unlike a tick with no text. That makes
    // the cue ready again: seen at 9200, it fires at 11200.
    EXPECT_EQ(lt::poll_triggers(t, cards, text_tick(9100, "")), Ids{});
    EXPECT_EQ(lt::poll_triggers(t, cards, text_tick(9200, "Q&A")), Ids{});
    EXPECT_EQ(lt::poll_triggers(t, cards, text_tick(11200, "Q&A")), Ids{7});
}

// When repeats are allowed, the delay starts again after a firing. Card 1 fires at 2000, has
// waited just 1000 ms at 3000, and fires once more at 4000. A delay of 0 fires on every tick that
// shows the words, and cards due together are returned in library order.
TEST(LowerThirdPoll, CueWithoutOncePerAppearanceRepeats) {
    const std::vector<NamedLowerThird> cards = {entry(1, text_cue("live", 2000, false)),
                                                entry(2, text_cue("live", 0, false))};
    LowerThirdTriggers t;
    EXPECT_EQ(lt::poll_triggers(t, cards, text_tick(0, "live")), Ids{2});
    EXPECT_EQ(lt::poll_triggers(t, cards, text_tick(33, "live")), Ids{2});
    EXPECT_EQ(lt::poll_triggers(t, cards, text_tick(2000, "live")), (Ids{1, 2}));
    EXPECT_EQ(lt::poll_triggers(t, cards, text_tick(3000, "live")), Ids{2});
    EXPECT_EQ(lt::poll_triggers(t, cards, text_tick(4000, "live")), (Ids{1, 2}));
}

// Fingerprints may arrive less often than ticks. The tick at 600 has none and must not reset the
// timer started at 0, so by 1200 the delay of 1000 ms has passed.
TEST(LowerThirdPoll, PictureCueReadsOnlyTicksWithAFingerprint) {
    ScreenCue cue;
    cue.hash = 0xFF;
    cue.tolerance = 2;
    cue.delay_ms = 1000;
    const std::vector<NamedLowerThird> cards = {entry(4, cue)};
    LowerThirdTriggers t;
    auto print = [](std::uint64_t now, std::uint64_t hash) {
        TriggerInputs in = tick(now);
        in.fingerprint = hash;
        return in;
    };
    EXPECT_EQ(lt::poll_triggers(t, cards, print(0, 0xFC)), Ids{}); // two bits differ: seen
    EXPECT_EQ(lt::poll_triggers(t, cards, tick(600)), Ids{});
    EXPECT_EQ(lt::poll_triggers(t, cards, print(1200, 0xFF)), Ids{4});
}

// The distance is the number of differing bits, and a match needs it to be no more than the
// tolerance. 0xF0F0 and 0xF0F1 differ in one bit, which a tolerance of 0 refuses. A missing
// fingerprint on either side is no match, not a fingerprint of 0.
TEST(ScreenCue, PictureMatchCountsDifferingBits) {
    ScreenCue cue;
    EXPECT_FALSE(cue.matches(0u, std::nullopt)); // no stored fingerprint yet
    cue.hash = 0xF0F0;
    cue.tolerance = 0;
    EXPECT_TRUE(cue.matches(0xF0F0u, std::nullopt));
    EXPECT_FALSE(cue.matches(0xF0F1u, std::nullopt));
    EXPECT_FALSE(cue.matches(std::nullopt, std::nullopt));
    // The complement differs in all 64 bits, the greatest distance there is, so a tolerance above
    // 64 accepts any fingerprint.
    cue.tolerance = 200;
    EXPECT_TRUE(cue.matches(~std::uint64_t{0xF0F0}, std::nullopt));
    EXPECT_FALSE(cue.matches(std::nullopt, std::string("F0F0")));
}

// The words are trimmed and then looked for anywhere in the screen text, so "Jane" is also found
// inside "janet". Blank words are refused before the search, since an empty string would be found
// in every text.
TEST(ScreenCue, TextMatchFindsTrimmedWordsAnyCase) {
    struct Case {
        const char* words;
        bool ignore_case;
        const char* screen;
        bool match;
    };
    // The Greek row needs care because a capital sigma has two small forms: the words end in the
    // final one, which has to match the capital on the screen.
    for (const Case& c : {
             Case{"Jane Doe", true, "Speaker: JANE DOE, host", true},
             Case{"Jane Doe", false, "Speaker: JANE DOE, host", false},
             Case{"Jane Doe", false, "Speaker: Jane Doe, host", true},
             Case{"  Jane  ", true, "janet", true},
             Case{"\u03bf\u03b4\u03bf\u03c2", true, "\u0397 \u039f\u0394\u039f\u03a3!",
                  true},                             // the final sigma
             Case{"straße", true, "STRASSE", false}, // lower-casing is not case folding
             Case{"ÉCOLE", true, "l'école", true},
             Case{"   ", true, "   ", false}, // blank words never match
             Case{"", true, "anything", false},
         }) {
        const ScreenCue cue = text_cue(c.words, 0);
        ScreenCue cased = cue;
        cased.ignore_case = c.ignore_case;
        EXPECT_EQ(cased.matches(std::nullopt, std::string(c.screen)), c.match)
            << c.words << " in " << c.screen;
    }
    // A text cue pays no attention to a fingerprint; without screen text it does not match.
    EXPECT_FALSE(text_cue("Jane", 0).matches(0u, std::nullopt));
}

TEST(LowerThirdPlay, NoCardFiredInTheSameTickIsLost) {
    // A sequence card and a time-of-day card fire on the same tick: the
    // sequence card plays at once and the other follows when it has ended.
    const std::vector<NamedLowerThird> cards = {entry(1, at::InSequence{}), entry(2, at::AtTime{14, 30})};
    LowerThirdTriggers t;
    LowerThirdSequence::start(t.sequence, cards, 0);
    const Ids fired = lt::poll_triggers(t, cards, tick(0));
    ASSERT_EQ(fired, (Ids{1, 2}));
    // The last argument tells whether a card is playing now. Nothing is, so the first id is
    // returned and the second goes into the waiting list.
    EXPECT_EQ(lt::card_to_play(t, fired, cards, false), 1u);
    EXPECT_EQ(lt::card_to_play(t, {}, cards, true), std::nullopt);
    // Card 2 fires again while it waits: it is not queued twice.
    EXPECT_EQ(lt::card_to_play(t, Ids{2}, cards, true), std::nullopt);
    // The waiting card is released once nothing is playing. The call after it returns nothing,
    // which shows that the repeat above left no second copy in the list.
    EXPECT_EQ(lt::card_to_play(t, {}, cards, false), 2u);
    EXPECT_EQ(lt::card_to_play(t, {}, cards, false), std::nullopt);
    EXPECT_TRUE(t.waiting.empty());
}

// A single card fired while nothing waits takes over at once, even from a card that is playing.
// Ids that are disabled or no longer in the library are dropped before the choice, so of 1 and 3
// only 3 counts and it too plays at once, with nothing left waiting.
TEST(LowerThirdPlay, SingleCardsReplaceThePlayingOneAndUnshowableOnesArePassedOver) {
    std::vector<NamedLowerThird> cards = {entry(1, at::Manual{}), entry(2, at::Manual{}),
                                          entry(3, at::Manual{})};
    cards[0].card.enabled = false;
    LowerThirdTriggers t;
    EXPECT_EQ(lt::card_to_play(t, Ids{2}, cards, true), 2u); // as a card fired by hand
    EXPECT_EQ(lt::card_to_play(t, Ids{1, 3}, cards, true), 3u);
    EXPECT_EQ(lt::card_to_play(t, Ids{9, 1}, cards, false), std::nullopt); // gone or not showable
    EXPECT_TRUE(t.waiting.empty());
}

TEST(LowerThirdTime, CalendarFieldsOfALocalTime) {
    using lt::TimeOfDay;
    // Days are counted from 1, so the first second of 1970 is day 1. The first of March in a
    // common year is 31 + 28 + 1 = 60, and the last day of a leap year is 366.
    EXPECT_EQ(lt::time_of_day_at(0), (TimeOfDay{0, 0, 1}));
    EXPECT_EQ(lt::time_of_day_at(1677661500), (TimeOfDay{9, 5, 60}));    // 2023-03-01 09:05:00
    EXPECT_EQ(lt::time_of_day_at(1735689599), (TimeOfDay{23, 59, 366})); // 2024-12-31 23:59:59
    // This one reads the real clock, so only the ranges can be checked.
    const TimeOfDay now = lt::local_time_of_day();
    EXPECT_LT(now.hour, 24);
    EXPECT_LT(now.minute, 60);
    EXPECT_GE(now.day_of_year, 1u);
    EXPECT_LE(now.day_of_year, 366u);
}

} // namespace
