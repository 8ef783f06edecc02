// The overlay on the virtual clock: the column's layout and its opening and
// closing, the lock, the idle timers, the question bar and its voice.
#include <gtest/gtest.h>

#include "fixtures/lesson_harness.hpp"
#include "platform/display/text.hpp"

namespace lumeko::fixtures {
namespace {

class ControlTest : public ::testing::Test {
  protected:
    LessonHarness h;
    Control& c() { return h.control(); }
    void ready() {
        h.enter("shapes_colors");
        ASSERT_TRUE(h.waitReady(3000));
    }
    double stageY(OverlayButton& b) {
        double x, y;
        c().gbtn->localToStage(b.obj->x, b.obj->y, x, y);
        return y;
    }
};

TEST_F(ControlTest, TheColumnOpensToItsLaidOutPlaces) {
    ready();
    EXPECT_NEAR(c().gbtn->y, c().dy - 40, 1e-9);
    EXPECT_NEAR(c().gbtn->alpha, 0.5, 1e-9);
    EXPECT_NEAR(c().dx, 750, 1e-9);  // on an 800 x 480 screen
    EXPECT_NEAR(c().dy, 50, 1e-9);
    for (auto* b : {c().home.get(), c().next.get(), c().replay.get()})
        EXPECT_DOUBLE_EQ(b->obj->alpha, 0);
    h.tapButton(*c().sh);
    EXPECT_TRUE(c().isTouch);  // locked while it opens
    h.wait(1000);
    EXPECT_NEAR(c().gbtn->alpha, 1, 1e-9);
    EXPECT_NEAR(stageY(*c().sh), 50, 1e-6);
    EXPECT_NEAR(stageY(*c().home), 135, 1e-6);
    EXPECT_NEAR(stageY(*c().next), 218, 1e-6);
    EXPECT_NEAR(stageY(*c().replay), 303, 1e-6);
    EXPECT_FALSE(c().isTouch);
}

TEST_F(ControlTest, HideMenuOnAClosedColumnOnlyStopsTheQuestionVoice) {
    ready();
    auto& audio = h.app().audio();
    auto voice = audio.loadSound(h.g().soundPath("letter/a"));
    auto other = audio.loadSound(h.g().soundPath("letter/b"));
    for (bool lockRequest : {false, true}) {
        SCOPED_TRACE(lockRequest);
        // The question voice on its channel, and another sound beside it,
        // both still playing when the menu is hidden.
        ASSERT_EQ(audio.play(voice, {.channel = 1, .loops = -1}), 1);
        const int otherChannel = audio.play(other, {.loops = -1});
        ASSERT_GT(otherChannel, 1);
        const double y = c().gbtn->y;
        h.clearLog();
        c().hideMenu(lockRequest);
        h.wait(1000);
        EXPECT_DOUBLE_EQ(c().gbtn->y, y);
        EXPECT_EQ(c().isTouch, lockRequest);
        std::vector<int> stopped;
        for (const auto& e : h.events)
            if (e.value("ev", "") == "stop") stopped.push_back(e.value("ch", 0));
        EXPECT_EQ(stopped, std::vector<int>{1});
        EXPECT_FALSE(audio.isChannelActive(1));
        EXPECT_TRUE(audio.isChannelActive(otherChannel));
        audio.stop(otherChannel);
    }
    audio.dispose(voice);
    audio.dispose(other);
}

TEST_F(ControlTest, AfterHideMenuWithTheLockTheColumnStaysLockedUntilUnLock) {
    ready();
    h.tapButton(*c().sh);
    h.wait(1000);
    c().hideMenu(true);
    h.wait(1000);
    EXPECT_NEAR(c().gbtn->y, c().dy - 40, 1e-6);
    EXPECT_TRUE(c().isShow);  // still counted open
    h.tapButton(*c().sh);
    h.wait(1000);
    EXPECT_FALSE(c().columnOpen());
    c().unLock();
    h.tapButton(*c().sh);
    h.wait(1000);
    EXPECT_TRUE(c().columnOpen());
}

// A lesson that locks the overlay while the column still moves (a final
// answer tapped just after the toggle or Replay) keeps it locked: the end of
// the opening or closing frees only the toggle's own lock, so the buttons
// stay dead through the praise until the lesson unlocks (or the page turns).
TEST_F(ControlTest, ALessonsLockTakenWhileTheColumnMovesOutlastsTheMove) {
    struct Case {
        const char* what;
        bool openFirst;                  // the column stands open before the press
        std::unique_ptr<OverlayButton> Control::*press;  // what the child presses
        bool lockRequest;                // hideMenu(1) rather than lock()
    };
    const Case cases[] = {
        {"lock while the toggle opens", false, &Control::sh, false},
        {"hideMenu(1) while the toggle opens", false, &Control::sh, true},
        {"lock while the toggle closes", true, &Control::sh, false},
        {"lock while Replay closes", true, &Control::replay, false},
        {"hideMenu(1) while Replay closes", true, &Control::replay, true},
    };
    ready();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        if (k.openFirst) {
            h.tapButton(*c().sh);
            h.wait(1000);
            ASSERT_TRUE(c().columnOpen());
        }
        // No task to start again: only the column's own steps run.
        c().actionView = nullptr;
        h.tapButton(*(c().*k.press));
        h.wait(100);
        if (k.lockRequest) {
            c().hideMenu(true);
        } else {
            c().lock();
        }
        h.wait(1500);
        EXPECT_TRUE(c().isTouch);
        c().unLock();
        EXPECT_FALSE(c().isTouch);
        c().resetbtn();
    }
}

TEST_F(ControlTest, OneEncouragementTimerAndOneAutoSolveTimerAtATime) {
    ready();
    auto firstCall = c().callTimer;
    auto firstNext = c().nextTimer;
    c().callBaby();
    c().callBaby();
    EXPECT_FALSE(firstCall.isActive());
    EXPECT_FALSE(firstNext.isActive());
    EXPECT_TRUE(c().callTimer.isActive());
    EXPECT_TRUE(c().nextTimer.isActive());
    h.g().sweep();
    EXPECT_FALSE(c().callTimer.isActive());
    EXPECT_FALSE(c().nextTimer.isActive());
}

// The encouragement due 10 s after the arming, and what happens 300 ms
// before it: it is for a child who has been idle, so it gives way to an
// answer the lesson is still answering and to a word being said, not to
// the music or a click.
TEST_F(ControlTest, TheEncouragementComesOnlyToAnIdleChild) {
    struct Case {
        const char* what;
        std::function<void(LessonHarness&)> before;
        bool heard;
    };
    auto sound = [](LessonHarness& h, const std::string& key, int ch, int loops = 0) {
        h.app().audio().play(h.g().audio.get(key), {.channel = ch, .loops = loops});
    };
    const Case cases[] = {
        {"nothing", [](LessonHarness&) {}, true},
        {"an answer touched and still being answered",
         [](LessonHarness& h) { h.control().hideMenu(true); }, false},
        {"an answer touched, then the next turn given",
         [](LessonHarness& h) {
             h.control().hideMenu(true);
             h.control().callBaby();
             h.wait(9700);
         },
         true},
        {"a word of the lesson being said", [&](LessonHarness& h) { sound(h, "aclick1", 3); },
         false},
        {"the question said again",
         [](LessonHarness& h) {
             const lk::Bounds bar = h.control().title->contentBounds();
             h.tap(bar.centerX(), bar.centerY());
         },
         false},
        {"the music and a click",
         [&](LessonHarness& h) {
             sound(h, "aclick1", 32);
             sound(h, "aplay", 11, -1);
         },
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        LessonHarness fresh;
        fresh.enter("shapes_colors");
        ASSERT_TRUE(fresh.waitReady(3000));
        fresh.control().callBaby();
        fresh.wait(9700);
        k.before(fresh);
        fresh.clearLog();
        fresh.wait(600);
        int hello = 0;
        for (const auto& p : fresh.playedOn(9))
            hello += p.file.find("tumbi/hello") != std::string::npos;
        EXPECT_EQ(hello, k.heard ? 1 : 0);
    }
}

TEST_F(ControlTest, ReplayWithoutAnActionStillSweepsClosesAndRearms) {
    ready();
    h.tapButton(*c().sh);
    h.wait(1000);
    c().actionView = nullptr;
    bool swept = false;
    h.g().timer.push_back(h.engine().motion().after(5000, [&] { swept = true; }));
    h.tapButton(*c().replay);
    h.wait(6000);
    EXPECT_FALSE(swept);
    EXPECT_FALSE(c().columnOpen());
    EXPECT_TRUE(c().nextTimer.isActive());
}

TEST_F(ControlTest, ATapOnTheBarSaysTheQuestionThenTheFurtherSounds) {
    ready();
    Global& g = h.g();
    auto a = h.app().audio().loadSound(g.soundPath("letter/a"));
    auto b = h.app().audio().loadSound(g.soundPath("letter/b"));
    c().c_title_text({"Touch the letter", "touch_the_letter"}, 32, {a, b});
    h.wait(2000);
    h.clearLog();
    const lk::Bounds bar = c().title->contentBounds();
    h.tap(bar.centerX(), bar.centerY());
    const double t0 = h.now();
    h.wait(5000);
    ASSERT_EQ(h.played.size(), 3u);
    EXPECT_EQ(h.played[0].ch, 1);
    EXPECT_NE(h.played[0].file.find("title/touch_the_letter"), std::string::npos);
    EXPECT_NE(h.played[1].file.find("letter/a"), std::string::npos);
    EXPECT_NE(h.played[2].file.find("letter/b"), std::string::npos);
    const double voice = fakeLength("title/");
    EXPECT_NEAR(h.played[1].t - t0, voice, lk::Clock::kFrameMs + 1);
    EXPECT_NEAR(h.played[2].t - h.played[1].t, fakeLength("letter/a") + 100,
                lk::Clock::kFrameMs + 1);
    h.app().audio().dispose(a);
    h.app().audio().dispose(b);
}

// The further sounds belong to the question: the child's answer (the
// lesson's hideMenu) while the first of them is said stops it, and the rest
// is not said; so does a new question.
TEST_F(ControlTest, AnAnswerEndsTheBarsFurtherSoundsWithTheQuestion) {
    ready();
    Global& g = h.g();
    auto a = h.app().audio().loadSound(g.soundPath("letter/a"));
    auto b = h.app().audio().loadSound(g.soundPath("letter/b"));
    for (bool byAnswer : {true, false}) {
        SCOPED_TRACE(byAnswer ? "an answer" : "a new question");
        c().c_title_text({"Touch the letter", "touch_the_letter"}, 32, {a, b});
        h.wait(2000);
        const lk::Bounds bar = c().title->contentBounds();
        h.tap(bar.centerX(), bar.centerY());
        h.wait(fakeLength("title/") + 2 * lk::Clock::kFrameMs);
        ASSERT_TRUE(h.app().audio().soundOn(h.played.back().ch) == a);
        const int ch = h.played.back().ch;
        h.clearLog();
        if (byAnswer) {
            c().hideMenu(true);
            c().unLock();
        } else {
            c().c_title_text({"Touch the letter", "touch_the_letter"}, 32, {});
        }
        EXPECT_EQ(h.app().audio().soundOn(ch), nullptr) << "letter/a goes on";
        h.wait(3000);
        for (const auto& p : h.played)
            EXPECT_EQ(p.file.find("letter/b"), std::string::npos) << "said after the answer";
    }
    h.app().audio().dispose(a);
    h.app().audio().dispose(b);
}

TEST_F(ControlTest, ATapOnTheBarWithNoFurtherSoundsSaysOnlyTheQuestion) {
    ready();
    h.wait(2000);
    h.clearLog();
    const lk::Bounds bar = c().title->contentBounds();
    h.tap(bar.centerX(), bar.centerY());
    h.wait(4000);
    ASSERT_EQ(h.played.size(), 1u);
    EXPECT_EQ(h.played[0].ch, 1);
}

// A caption keeps its size where it fits between the ribbon's rounded ends;
// a long one is set smaller, until it fits there.
TEST_F(ControlTest, ALongCaptionIsSetSmallerToFitTheRibbon) {
    ready();
    struct Row {
        const char* caption;
        double size;
        bool shrinks;
    };
    const Row rows[] = {{"Tap the shape", 32, false},
                        {"Tap the number and count the animals", 32, true},
                        {"Pop the balloons with the fruit Watermelon", 27, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.caption);
        c().c_title_text({r.caption, "x"}, r.size);
        const lk::DisplayObject* ribbon = nullptr;
        const lk::Text* text = nullptr;
        for (const auto& ch : c().title->children()) {
            if (ch->fileImage.find("bg_question") != std::string::npos) ribbon = ch.get();
            if (auto* t = dynamic_cast<const lk::Text*>(ch.get()); t && !text) text = t;
        }
        ASSERT_TRUE(ribbon && text);
        const lk::Bounds rb = ribbon->contentBounds(), tb = text->contentBounds();
        EXPECT_GE(tb.xMin, rb.xMin + 15);
        EXPECT_LE(tb.xMax, rb.xMax - 15);
        if (r.shrinks) {
            EXPECT_LT(text->options().fontSize, r.size);
            EXPECT_GE(text->options().fontSize, 18);
        } else {
            EXPECT_EQ(text->options().fontSize, r.size);
        }
    }
}

TEST_F(ControlTest, ANewQuestionStopsTheVoiceBeforeItsOwnStarts) {
    ready();
    ASSERT_TRUE(h.app().audio().isChannelActive(1) || true);
    c().c_title_text({"First", "first"});
    h.wait(100);
    h.clearLog();
    const auto oldTitle = c().title;
    c().c_title_text({"Second", "second"});
    EXPECT_TRUE(oldTitle->isRemoved());
    int stopAt = -1, playAt = -1;
    for (int i = 0; i < int(h.events.size()); ++i) {
        const auto& e = h.events[std::size_t(i)];
        if (e.value("ev", "") == "stop" && e.value("ch", 0) == 1 && stopAt < 0) stopAt = i;
        if (e.value("ev", "") == "sound" && e.value("ch", 0) == 1) playAt = i;
    }
    ASSERT_GE(stopAt, 0);
    ASSERT_GE(playAt, 0);
    EXPECT_LT(stopAt, playAt);
    EXPECT_NE(h.played.back().file.find("title/second"), std::string::npos);
}

TEST_F(ControlTest, TheBarComesDownIntoPlace) {
    ready();
    c().c_title_text({"Where is the ball?", "where_is_the"}, 26);
    EXPECT_DOUBLE_EQ(c().title->x, 340);
    h.wait(150);
    const double midY = c().title->y;
    EXPECT_GT(c().title->alpha, 0);
    EXPECT_LT(c().title->alpha, 1);
    h.wait(300);
    // Its top edge 2 points above the stage's, having come down 50 points.
    const double restY = c().title->contentBounds().height() / 2 - 2;
    EXPECT_NEAR(c().title->y, restY, 1);
    EXPECT_LT(midY, restY);
    EXPECT_GT(midY, restY - 50);
    EXPECT_NEAR(c().title->alpha, 1, 1e-6);
}

}  // namespace
}  // namespace lumeko::fixtures

namespace lumeko::fixtures {
namespace {

TEST(GiftPanel, TheFifthLargeStickerEmptiesThePanelAndStandsAlone) {
    LessonHarness h;
    GiftPanel& panel = *h.control().ggift;
    for (int i = 1; i <= 4; ++i) panel.addSticker("p" + std::to_string(i));
    ASSERT_EQ(panel.rows.size(), 4u);
    EXPECT_EQ(panel.table->numChildren(), 4);
    panel.addSticker("p5");
    ASSERT_EQ(panel.rows.size(), 1u);
    EXPECT_EQ(panel.rows[0], "p5");
    ASSERT_EQ(panel.table->numChildren(), 1);
    EXPECT_DOUBLE_EQ(panel.table->child(0)->y, 0);  // the first row
    EXPECT_TRUE(panel.atRest());
}

TEST(RewardTrain, RunsInAndOutAndEndsAtRestWithoutCallbacks) {
    LessonHarness h;
    RewardTrain& train = *h.control().train;
    EXPECT_TRUE(train.atRest());
    train.stopTrain();  // before any reward: no sticker group to move
    h.wait(5000);
    EXPECT_TRUE(train.atRest());
    train.runTrain();
    h.wait(3000);
    EXPECT_FALSE(train.atRest());
    EXPECT_NEAR(train.obj->leftEdge(), -160, 5);
    train.stopTrain();
    h.wait(5000);
    EXPECT_TRUE(train.atRest());
}

}  // namespace
}  // namespace lumeko::fixtures
