// Colour cover (learn18): four quarters of four different colours over a
// picture; each tapped quarter says its colour and slides to its side; the
// last one brings the chime, the word and the win.
#include <algorithm>
#include <set>

#include "fixtures/category_harness.hpp"
#include "lessons/verbs_nouns/colour_cover.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::verbs_nouns::ColourCover;

// Follows each quarter from tap to disappearance, then the ending. Channel 6 carries the colours
// and channel 4 the word, so the two can be counted apart.
TEST(ColourCover, FourQuartersOfFourColoursThenTheWordAndTheWin) {
    CategoryHarness h("verbs_nouns");
    const QuestionEntry before = askEntry(h, 18);
    auto* l = h.open<ColourCover>(18);
    ASSERT_NE(l, nullptr);
    expectQuestion(h, before.caption, before.voice);
    ASSERT_EQ(l->quarters().size(), 4u);
    std::set<std::string> colours;
    std::vector<std::string> keys;
    for (const auto& q : l->quarters()) {
        colours.insert(q.colour);
        keys.push_back(q.colour);
        EXPECT_NE(q.colour, "white");
    }
    EXPECT_EQ(colours.size(), 4u);
    const HeldSounds held = holdKeys(h, keys);
    // Alpha is compared with a small margin instead of exact 0 or 1, since fades work in
    // fractions.
    EXPECT_LT(l->picture()->alpha, 0.01) << "the picture waits under the cover";
    ASSERT_TRUE(h.waitReady());
    // This is the harness clock as it stands, with no start time taken off, so the cover cannot
    // open for input before 1100 ms.
    EXPECT_GE(h.now(), 1100);
    EXPECT_GT(l->picture()->alpha, 0.99);
    const int wins = h.g().countWin;
    for (std::size_t k = 0; k < 4; ++k) {
        ASSERT_TRUE(h.waitReady()) << k;
        const auto& q = l->quarters()[k];
        const double x0 = q.piece->x;
        // The tap goes to the piece's obj2, while position and alpha are read from the piece
        // itself.
        h.tapOn(*q.piece->obj2);
        // After 150 ms the colour has started and the slide is under way; the fade is checked 400
        // ms later, 550 ms after the tap.
        h.wait(150);
        const auto said = h.soundsOn(6);
        ASSERT_EQ(said.size(), k + 1);
        EXPECT_NE(said.back().find("color/" + q.colour), std::string::npos);
        // The left column leaves to the left, the right one to the right.
        if (k == 0 || k == 3) {
            // Quarters 0 and 3 leave to the left, 1 and 2 to the right, so the list goes round the
            // picture and not row by row. A change of that order would break this test.
            EXPECT_LT(q.piece->x, x0) << k;
        } else {
            EXPECT_GT(q.piece->x, x0) << k;
        }
        h.wait(400);
        EXPECT_LT(q.piece->alpha, 0.01);
        // One tap per quarter.
        h.tapOn(*q.piece->obj2);
        h.wait(50);
        // The second tap on the same quarter must add no sound: after the first quarter the count
        // stays at 1, after the second at 2.
        EXPECT_EQ(h.soundsOn(6).size(), k + 1);
    }
    // Leaves time for the chime and the word that follow the last quarter; the word must then be
    // the single sound on channel 4.
    h.wait(3000);
    EXPECT_TRUE(h.heard("ting1"));
    EXPECT_EQ(h.soundsOn(4).size(), 1u);
    EXPECT_NE(h.soundsOn(4)[0].find("vocabulary/" + l->word()), std::string::npos);
    expectCleanWin(h, h.sceneOf(18));
    EXPECT_EQ(h.g().countWin, wins + 1);
    expectReleased(h, held);
}

// Replays with two quarters gone and two still in place, so the reset has to bring back the moved
// ones as well as leave the others whole.
TEST(ColourCover, ReplayCoversThePictureAgainAndTheAutoSolveTakesWhatIsLeft) {
    CategoryHarness h("verbs_nouns");
    auto* l = h.open<ColourCover>(18);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*l->quarters()[0].piece->obj2);
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*l->quarters()[1].piece->obj2);
    ASSERT_TRUE(h.waitReady());
    h.control().pressReplay();
    h.wait(20);
    // Checked 20 ms after the replay, before the opening has had time to show the picture again.
    EXPECT_LT(l->picture()->alpha, 0.01);
    ASSERT_TRUE(h.waitReady());
    for (const auto& q : l->quarters()) EXPECT_GT(q.piece->alpha, 0.99) << q.colour;
    EXPECT_EQ(l->count(), 0);
    for (std::size_t k = 0; k < 3; ++k) {
        ASSERT_TRUE(h.waitReady());
        h.tapOn(*l->quarters()[k].piece->obj2);
    }
    ASSERT_TRUE(h.waitReady());
    // Read after the third quarter has finished, so the difference is the auto-solve's own. With
    // two taps before the replay and three after it, the count goes from 5 to 6.
    const std::size_t said = h.soundsOn(6).size();
    expectAutoSolveWin(h, h.sceneOf(18));
    ASSERT_EQ(h.soundsOn(6).size(), said + 1) << "only the last quarter";
    EXPECT_NE(h.soundsOn(6).back().find(l->quarters()[3].colour), std::string::npos);
    EXPECT_TRUE(h.heard("vocabulary/" + l->word()));
}

// A word that is also a colour's name keeps its own word sound beside the
// colour's; each is let go once when the lesson leaves.
TEST(ColourCover, AWordThatIsAColourKeepsItsOwnSound) {
    CategoryHarness h("verbs_nouns");
    bool met = false;
    // Word and colours are drawn anew on each visit, so the test reopens the lesson in one harness
    // until both are orange, for at most 300 visits.
    for (int visit = 0; visit < 300 && !met; ++visit) {
        auto* l = h.open<ColourCover>(18);
        ASSERT_NE(l, nullptr);
        bool orangeQuarter = false;
        for (const auto& q : l->quarters()) orangeQuarter |= q.colour == "orange";
        if (l->word() != "orange" || !orangeQuarter) {
            ASSERT_TRUE(h.waitReady());
            h.control().pressHome();
            // The old scene must be gone before the next open, and the lesson pointer is fetched
            // afresh each time round.
            ASSERT_TRUE(h.waitLeft(h.sceneOf(18)));
            continue;
        }
        met = true;
        const HeldSounds held = holdKeys(h, {"orange"});
        // Remembers where the event log stands, so that only sounds from the auto-solve onwards
        // are counted.
        const std::size_t from = h.events.size();
        expectAutoSolveWin(h, h.sceneOf(18));
        int colour = 0, word = 0;
        for (std::size_t i = from; i < h.events.size(); ++i) {
            if (h.events[i].value("ev", "") != "sound") continue;
            const std::string f = h.events[i].value("file", "");
            // Each comparison adds 1 or 0. The folder tells the two orange sounds apart, so one of
            // each ends as 1 and 1, while a shared sound would give 2 and 0 or 0 and 2.
            colour += f.find("color/orange") != std::string::npos;
            word += f.find("vocabulary/orange") != std::string::npos;
        }
        EXPECT_EQ(colour, 1);
        EXPECT_EQ(word, 1);
        expectReleased(h, held);
    }
    // Without this check the test would pass with nothing compared if no visit brought the pair
    // together.
    EXPECT_TRUE(met) << "no visit drew the orange under an orange quarter";
}

TEST(ColourCover, TheRemoteTakesTheQuarters) {
    CategoryHarness h("verbs_nouns", "tvos");
    auto* l = h.open<ColourCover>(18);
    ASSERT_NE(l, nullptr);
    // Each select takes the quarter the remote is on, one not taken before.
    std::set<const lk::DisplayObject*> taken;
    for (std::size_t k = 0; k < 4; ++k) {
        ASSERT_TRUE(h.waitReady()) << k;
        h.wait(100);
        const lk::DisplayObject* on = h.focused();
        // The order of the focus is left open here: it may be on any quarter, as long as it is one
        // of the four.
        EXPECT_TRUE(std::any_of(l->quarters().begin(), l->quarters().end(), [&](const auto& q) {
            return q.piece->obj2.get() == on;
        })) << k;
        // The insert reports false for an object already in the set, so a focus that stayed on a
        // taken quarter fails here.
        EXPECT_TRUE(taken.insert(on).second) << k;
        h.button("select");
    }
    expectCleanWin(h, h.sceneOf(18));
    EXPECT_EQ(h.mascotRight(), 1);
}

}  // namespace
}  // namespace lumeko::fixtures
