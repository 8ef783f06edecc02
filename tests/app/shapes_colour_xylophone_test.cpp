// Colour xylophone (learn52): five bars drop in with their own notes; each
// tap names its colour with the note of the tap's number; the tune, the win.
// The remote, as the other each-once games play it: each_once_test.
#include "lessons/shapes_colors/colour_xylophone.hpp"
#include "shapes_lesson_harness.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::shapes_colors::ColourXylophone;

std::vector<std::string> notes(ShapesHarness& h) {
    std::vector<std::string> out;
    for (const auto& e : h.events)
        if (e.value("ev", "") == "sound") {
            const std::string f = e.value("file", "");
            if (f.find("/tip") != std::string::npos) out.push_back(f.substr(f.rfind('/') + 1));
        }
    return out;
}

TEST(ColourXylophone, RightToLeftStillPlaysTheNotesInOrderThenTheTuneAndTheWin) {
    ShapesHarness h;
    const QuestionEntry before = askEntry(h, 52);
    auto* l = h.open<ColourXylophone>(52);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    expectQuestion(h, before.caption, before.voice);
    ASSERT_EQ(l->bars().size(), 5u);
    for (const auto& b : l->bars()) {
        EXPECT_NE(b.name, "white");
        EXPECT_NE(b.name, "black");
    }
    // Taps during the introduction are not taken.
    h.wait(1000);
    h.tapOn(*l->bars()[0].obj);
    EXPECT_EQ(l->count(), 0);
    ASSERT_TRUE(h.waitReady());
    // The introduction sounded each bar's own note, left to right.
    EXPECT_EQ(notes(h), (std::vector<std::string>{"tip1.mp3", "tip2.mp3", "tip3.mp3", "tip4.mp3",
                                                  "tip5.mp3"}));
    h.events.clear();
    const int wins = h.g().countWin;
    for (int i = 4; i >= 0; --i) {
        ASSERT_TRUE(h.waitReady(3000)) << i;
        h.tapOn(*l->bars()[std::size_t(i)].obj);
        // The same bar again is not taken.
        h.tapOn(*l->bars()[std::size_t(i)].obj);
    }
    EXPECT_EQ(notes(h), (std::vector<std::string>{"tip1.mp3", "tip2.mp3", "tip3.mp3", "tip4.mp3",
                                                  "tip5.mp3"}));
    const auto names = h.soundsOn(2);
    ASSERT_EQ(names.size(), 5u);
    EXPECT_NE(names[0].find("color/" + l->bars()[4].name), std::string::npos);
    expectCleanWin(h, scene);
    EXPECT_TRUE(h.heard("xylophone"));
    EXPECT_EQ(h.mascotRight(), 1);
    EXPECT_EQ(h.g().countWin, wins + 1);
}

TEST(ColourXylophone, ReplayRunsTheIntroductionAgainAndAutoSolveNamesTheRestWithoutTheTune) {
    ShapesHarness h;
    auto* l = h.open<ColourXylophone>(52);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    const std::string first = l->bars()[0].name;
    h.tapOn(*l->bars()[0].obj);
    ASSERT_TRUE(h.waitReady());
    h.control().pressReplay();
    EXPECT_EQ(l->count(), 0);
    EXPECT_TRUE(l->bars()[0].chua);
    EXPECT_EQ(l->bars()[0].name, first) << "the same colours";
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*l->bars()[2].obj);
    ASSERT_TRUE(h.waitReady());
    h.events.clear();
    expectAutoSolveWin(h, scene);
    EXPECT_EQ(h.countHeard("color/" + l->bars()[2].name), 0);
    EXPECT_EQ(h.countHeard("color/" + first), 1);
    EXPECT_FALSE(h.heard("xylophone"));
}

}  // namespace
}  // namespace lumeko::fixtures
