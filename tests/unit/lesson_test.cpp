// The lesson base's own rules: the touch gate, callbacks tied to a play,
// the lesson's own timers, shared sound keys and the question entry it
// changes, and the auto-solve hook of a lesson that has left.
#include <gtest/gtest.h>

#include "controls/preset_controls.hpp"
#include "fixtures/lesson_harness.hpp"
#include "fixtures/screens_harness.hpp"
#include "framework/func.hpp"
#include "platform/display/shapes.hpp"

namespace lumeko::fixtures {
namespace {

// The fixture family with the base's helpers opened for the test.
class Probe : public FixtureLesson {
  public:
    using FixtureLesson::FixtureLesson;
    using Lesson::cancelOwnTimers;
    using Lesson::editQuestion;
    using Lesson::finalAnswer;
    using Lesson::loadShared;
    using Lesson::ownTimer;
    using Lesson::tween;
};

class LessonTest : public ::testing::Test {
  protected:
    LessonHarness h;
    Probe* probe = nullptr;
    void SetUp() override {
        LessonTable t{.category = "puzzles", .lessons = {}};
        for (const auto& row : Ranlevel::lessonTable().at("puzzles"))
            t.lessons.push_back({row.lesson, family<Probe>(FixtureParams{})});
        LessonRegistry r;
        r.add(t);
        r.registerInto(h.app(), h.engine().scenes());
        h.enter("puzzles");
        probe = dynamic_cast<Probe*>(h.engine().scenes().currentScene());
        ASSERT_NE(probe, nullptr);
        ASSERT_TRUE(h.waitReady(3000));
    }
};

TEST_F(LessonTest, TheTouchGateOpensOnlyForAReadyUndecidedLesson) {
    struct Case {
        const char* name;
        bool isTouch;
        bool decided;
        bool accepts;
    };
    const Case cases[] = {{"ready", false, false, true},
                          {"answering", true, false, false},
                          {"decided", false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.decided) probe->finalAnswer();
        h.g().isTouch = c.isTouch;
        EXPECT_EQ(probe->acceptTouch(), c.accepts);
        if (c.accepts) {
            EXPECT_TRUE(h.g().isTouch);  // an accepted touch locks at once
        }
    }
}

TEST_F(LessonTest, CallbacksOfAnOldPlayDoNothing) {
    int timer = 0, bound = 0, sound = 0, tweened = 0;
    probe->after(500, [&] { ++timer; });
    auto later = probe->bind([&] { ++bound; });
    probe->playSound(h.g().audio.get("aclick1"), 5, [&] { ++sound; });
    auto dot = lk::Group::create();
    probe->group().view->insert(dot);
    probe->tween(*dot, {{lk::Prop::X, 100}}, {.time = 300, .onComplete = [&] { ++tweened; }});
    h.control().newPlay();  // what Replay, Next, Home and the hide do
    later();
    h.wait(2000);
    EXPECT_EQ(timer + bound + sound + tweened, 0);
    // ...while those of the current play run.
    probe->after(100, [&] { ++timer; });
    h.wait(200);
    EXPECT_EQ(timer, 1);
}

TEST_F(LessonTest, OwnTimersSurviveASweepAndEndWithTheHide) {
    int ticks = 0;
    probe->ownTimer(
        100, [&] { ++ticks; }, 0);
    h.g().sweep();
    h.wait(350);
    EXPECT_GE(ticks, 3);
    const int before = ticks;
    h.app().onKey("escape", "down");  // leaves: the hide cancels them
    h.wait(1000);
    EXPECT_EQ(ticks, before);
}

TEST_F(LessonTest, SharedKeysAndTheQuestionEntryAreBackAfterTheHide) {
    Global& g = h.g();
    const lk::SoundPtr ting = g.audio.get("ting");
    ASSERT_TRUE(ting);
    const QuestionEntry stored = g.question("puzzles", "learn1");
    probe->loadShared("ting", "shape/star");
    probe->loadShared("apple", "vocabulary/apple");
    probe->editQuestion("learn1").appendCaption(" apple").appendVoice("_apple");
    EXPECT_NE(g.question("puzzles", "learn1"), stored);
    const long live = lk::Sound::liveCount();
    h.app().onKey("escape", "down");
    EXPECT_EQ(g.audio.get("ting"), ting);  // the shared chime is back
    EXPECT_FALSE(g.audio.has("apple"));
    EXPECT_EQ(lk::Sound::liveCount(), live - 2);
    EXPECT_EQ(g.question("puzzles", "learn1"), stored);
}

TEST_F(LessonTest, LeavingSilencesTheQuestionVoice) {
    lk::Audio& a = h.app().audio();
    ASSERT_TRUE(h.control().audtitle);
    a.play(h.control().audtitle, {.channel = 1});  // said again just before leaving
    ASSERT_TRUE(a.isChannelActive(1));
    h.app().onKey("escape", "down");
    h.wait(100);
    EXPECT_FALSE(a.isChannelActive(1));
}

TEST_F(LessonTest, TheAutoSolveOfALessonThatLeftDoesNothing) {
    auto effwin = h.g().effwin;
    ASSERT_TRUE(effwin);
    h.app().onKey("escape", "down");
    EXPECT_FALSE(h.g().effwin);
    effwin();  // an idle timer that kept the old hook
    h.wait(3000);
    EXPECT_EQ(h.scene(), "script.menu");
}

TEST_F(LessonTest, TheHookIsTheLessonOnScreen) {
    // The preloaded next lesson set nextView; the one on screen set the others.
    auto* next = dynamic_cast<Probe*>(h.engine().scenes().scene(h.g().loadSceneName));
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->onScreen());
    h.g().auto_ = true;
    h.g().effwin();
    EXPECT_EQ(probe->autoSolves, 1);
    EXPECT_EQ(next->autoSolves, 0);
}

// The fixture lesson open on the TV platform, taking taps.
void openOnTv(ScreensHarness& h, FixtureLesson*& l, PresetControls*& pc) {
    h.engine().scenes().goTo("script.puzzles.learn1");
    ASSERT_TRUE(h.waitScene("script.puzzles.learn1", 3000));
    l = dynamic_cast<FixtureLesson*>(h.engine().scenes().currentScene());
    ASSERT_NE(l, nullptr);
    h.wait(3000);
    pc = presetControls(h.app());
    ASSERT_NE(pc, nullptr);
}

// A lesson that offers its items again as they come and go, on the TV: the
// item the remote is on keeps the mark while it is on the stage, and the
// right button goes on from it to the next item on the right, however often
// the set is offered again; once the item has floated off, the mark goes to
// the leftmost item the child can see. The walk goes from left to right as
// the items stand on the stage.
TEST(LessonLiveOffer, TheMarkStaysOnWhatTheChildSeesAndWalksOnFromIt) {
    ScreensHarness h({.platform = "tvos", .builtInLessons = false});
    FixtureLesson* l = nullptr;
    PresetControls* pc = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOnTv(h, l, pc));
    auto& it = l->items;  // at x 160, 320 and 480
    ASSERT_EQ(it.size(), 3u);
    auto offer = [&] {
        l->offerLive({it[2], it[0], it[1]});
        h.wait(100);
    };
    offer();
    ASSERT_EQ(pc->focused(), it[0]);
    pc->moveFocus("right");
    ASSERT_EQ(pc->focused(), it[1]);
    offer();  // a new item came: the mark stays where it is
    EXPECT_EQ(pc->focused(), it[1]);
    pc->moveFocus("right");
    EXPECT_EQ(pc->focused(), it[2]);  // and walks on to the right
    offer();
    pc->moveFocus("right");
    EXPECT_EQ(pc->focused(), it[0]);  // past the rightmost: round to the leftmost
    offer();
    pc->moveFocus("left");
    EXPECT_EQ(pc->focused(), it[2]);

    // The focused item rises past the top; the others are still there.
    pc->moveFocus("left");
    ASSERT_EQ(pc->focused(), it[1]);
    it[1]->y = -150;
    offer();
    EXPECT_EQ(pc->focused(), it[0]);
    pc->moveFocus("right");
    EXPECT_EQ(pc->focused(), it[2]);

    // Items of different groups go by where they stand on the stage.
    auto shifted = lk::Group::create();
    it[0]->parent()->insert(shifted);
    shifted->x = 600;
    shifted->insert(it[0]);  // local x 160, on the stage at 760
    it[1]->y = 240;
    offer();
    EXPECT_EQ(pc->focused(), it[2]);
    pc->moveFocus("left");
    EXPECT_EQ(pc->focused(), it[1]);
    pc->moveFocus("right");
    pc->moveFocus("right");
    EXPECT_EQ(pc->focused(), it[0]);
}

// The order the remote walks a lesson's items in, from where they stand.
struct ReadingCase {
    const char* what;
    std::vector<std::pair<double, double>> middles;  // of 60 x 60 boxes
    int row;
    std::vector<std::size_t> order;
    int rowAfter;
};

TEST(ReadingOrder, LineByLineFromTheTopEachFromLeftToRight) {
    const ReadingCase cases[] = {
        {"one line at uneven heights", {{300, 200}, {100, 230}, {200, 180}}, 1, {1, 2, 0}, 1},
        {"two lines, built bottom first",
         {{100, 300}, {300, 300}, {500, 300}, {100, 100}, {300, 100}, {500, 100}},
         3,
         {3, 4, 5, 0, 1, 2},
         3},
        {"a grid of five to a line asked as rows of three",
         {{100, 100}, {200, 100}, {300, 100}, {400, 100}, {500, 100}, {100, 200}, {200, 200}},
         3,
         {0, 1, 2, 3, 4, 5, 6},
         5},
        {"a tree's loose rows of three",
         {{610, 135},
          {490, 150},
          {680, 180},
          {550, 200},
          {605, 205},
          {465, 220},
          {655, 245},
          {575, 270},
          {510, 280},
          {640, 315}},
         3,
         {1, 0, 2, 5, 3, 4, 8, 7, 6, 9},
         3},
        {"a tree with fruits missing: one line, and down would go sideways, so it stays put",
         {{610, 135}, {490, 150}, {680, 180}, {550, 200}, {605, 205}},
         3,
         {1, 3, 4, 0, 2},
         0},
        {"a lone item asked as a grid", {{400, 200}}, 3, {0}, 1},
    };
    for (const auto& c : cases) {
        std::vector<lk::Bounds> boxes;
        for (auto [x, y] : c.middles) boxes.push_back({x - 30, y - 30, x + 30, y + 30});
        const auto grid = funcrules::readingGrid(boxes, c.row);
        EXPECT_EQ(grid.order, c.order) << c.what;
        EXPECT_EQ(grid.row, c.rowAfter) << c.what;
    }
}

// A lesson's items go to the remote in that order, its first focus stays on
// the item the lesson put first, and an order that matters is kept.
TEST(LessonOffer, TheRemoteWalksTheItemsAsTheChildReadsThem) {
    ScreensHarness h({.platform = "tvos", .builtInLessons = false});
    FixtureLesson* l = nullptr;
    PresetControls* pc = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOnTv(h, l, pc));
    // Built bottom line first, each line from the right.
    std::vector<lk::DisplayPtr> built;
    std::vector<lk::DisplayRef> refs, partners;
    for (auto [x, y] : std::vector<std::pair<double, double>>{
             {500, 320}, {300, 320}, {100, 320}, {500, 160}, {300, 160}, {100, 160}}) {
        auto r = lk::Rect::create(x, y, 80, 80);
        l->group().insert(r);
        built.push_back(r);
        refs.push_back(r);
        auto p = lk::Rect::create(x, y + 60, 20, 20);
        l->group().insert(p);
        built.push_back(p);
        partners.push_back(p);
    }
    l->offerToRemote(refs,
                     {.row = 3, .typeView = "moveUp", .dataViewObjects = partners, .focusAt = 2});
    h.wait(100);
    const std::vector<lk::DisplayPtr> read = {built[10], built[8], built[6],
                                              built[4],  built[2], built[0]};
    EXPECT_EQ(pc->focusObjects(), read);
    EXPECT_EQ(pc->numberRow(), 3);
    EXPECT_EQ(pc->focused(), built[2]) << "the item the lesson put first";
    // Its partner rises with it: the partners follow the items.
    EXPECT_LT(built[3]->y, 320 + 60);
    EXPECT_EQ(built[1]->y, 320 + 60);
    pc->moveFocus("right");
    EXPECT_EQ(pc->focused(), built[0]);
    pc->moveFocus("up");
    EXPECT_EQ(pc->focused(), built[6]);
    pc->moveFocus("left");
    EXPECT_EQ(pc->focused(), built[8]);

    l->offerToRemote(refs, {.inGivenOrder = true});
    h.wait(100);
    EXPECT_EQ(pc->focusObjects().front(), built[0]);
    EXPECT_EQ(pc->focused(), built[0]);
}

}  // namespace
}  // namespace lumeko::fixtures
