// The mascot's runs and reactions on the virtual clock: frames, what a right
// and a wrong answer play on channel 9, which callback runs when, and what
// a later run or a new play drops.
#include <gtest/gtest.h>

#include "fixtures/lesson_harness.hpp"

namespace lumeko::fixtures {
namespace {

// Each test gets a fresh harness, whose mascot, play log and clock the tests drive directly.
class MascotTest : public ::testing::Test {
  protected:
    LessonHarness h;
    Mascot& m() { return *h.control().tumbi; }
    // Counts voices started on channel 9 since the log was last cleared, including those that have
    // ended. The argument is a part of the path, so "tumbi/true/t" matches whichever praise was
    // picked.
    int voicesOn9(const std::string& part) {
        int n = 0;
        for (const auto& p : h.playedOn(9))
            if (p.file.find(part) != std::string::npos) ++n;
        return n;
    }
};

TEST(MascotRuns, FramesSpeedsAndPassesAreTheTable) {
    struct Row {
        const char* name;
        std::size_t frames;
        int first, last;
        double speed;
        // Passes over the frames. The walk has 0 and is still running after ten seconds in a test
        // further down.
        int loop;
    };
    const Row rows[] = {
        {"idleA", 17, 1, 8, 0.3, 1},  {"idleB", 6, 1, 34, 0.3, 1},   {"idleC", 15, 1, 26, 0.2, 1},
        {"idleD", 6, 1, 34, 0.3, 1},  {"happy1", 6, 1, 1, 0.85, 10}, {"happy2", 26, 1, 1, 0.2, 1},
        {"sad", 6, 1, 1, 0.2, 1},     {"kick", 8, 24, 24, 0.25, 1},  {"walk", 4, 21, 24, 0.2, 0},
        {"talk1", 4, 27, 30, 0.2, 0}, {"talk2", 10, 1, 36, 0.2, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const MascotRun& run = Mascot::runNamed(r.name);
        EXPECT_EQ(run.frames.size(), r.frames);
        EXPECT_EQ(run.frames.front(), r.first);
        EXPECT_EQ(run.frames.back(), r.last);
        EXPECT_DOUBLE_EQ(run.speed, r.speed);
        EXPECT_EQ(run.loop, r.loop);
    }
}

TEST_F(MascotTest, ARightAnswerCountsUnlessTheAutoSolveFinishes) {
    for (bool autoSolve : {false, true}) {
        SCOPED_TRACE(autoSolve);
        h.g().auto_ = autoSolve;
        // Read anew in each round, because the first round has already raised the count.
        const int before = h.g().countWin;
        m().runcorrect();
        EXPECT_EQ(h.g().countWin, before + (autoSolve ? 0 : 1));
        // Lets this round's reaction play out so that it cannot run into the next.
        h.wait(3000);
    }
}

TEST_F(MascotTest, ThePraisePlaysAfterItsDelayAndCallsBackWhenItsVoiceEnds) {
    bool done = false;
    h.clearLog();
    const double t0 = h.now();
    // With ran = 1 the run is fixed to happy1, which is checked below.
    m().runcorrect({.onComplete = [&] { done = true; }, .ran = 1});
    // Already false when the call returns, before a frame has passed.
    EXPECT_FALSE(h.control().actionView);
    h.wait(50);
    EXPECT_EQ(voicesOn9("tumbi/true/t"), 0);
    // Now 150 ms after the call. The voice is due at 100, so it was missing at 50 and has to be
    // there now.
    h.wait(100);
    ASSERT_EQ(voicesOn9("tumbi/true/t"), 1);
    EXPECT_EQ(m().currentRun(), "happy1");
    EXPECT_NEAR(h.playedOn(9)[0].t - t0, 100, lk::Clock::kFrameMs + 1);
    EXPECT_FALSE(done);
    // The voice began near 100 ms and the clock stands at 150, so this wait ends about 100 ms
    // after the voice does.
    h.wait(fakeLength("tumbi/true/") + 50);
    EXPECT_TRUE(done);
    EXPECT_EQ(m().currentRun(), "idleB");
}

TEST_F(MascotTest, APraiseRightAfterAWrongAnswerDropsTheTryAgain) {
    bool wrongDone = false, rightDone = false;
    h.clearLog();
    m().runincorrect({.onComplete = [&] { wrongDone = true; }});
    // Short enough that the try-again is still pending; the next test covers one that is already
    // heard.
    h.wait(50);
    m().runcorrect({.onComplete = [&] { rightDone = true; }});
    h.wait(3000);
    EXPECT_EQ(voicesOn9("tumbi/false/f"), 0);  // never started
    EXPECT_EQ(voicesOn9("tumbi/true/t"), 1);
    EXPECT_FALSE(wrongDone);
    EXPECT_TRUE(rightDone);
}

TEST_F(MascotTest, APraiseStopsAPlayingTryAgainAndItsCallbackNeverRuns) {
    bool wrongDone = false;
    h.clearLog();
    m().runincorrect({.onComplete = [&] { wrongDone = true; }});
    // Long enough for the try-again voice to have begun, which the assertion confirms before the
    // praise cuts it off.
    h.wait(300);
    ASSERT_EQ(voicesOn9("tumbi/false/f"), 1);
    m().runcorrect();
    h.wait(3000);
    EXPECT_EQ(voicesOn9("tumbi/true/t"), 1);
    EXPECT_FALSE(wrongDone);  // the stopped voice's end belongs to the old reaction
}

TEST_F(MascotTest, TryAgainWithoutACallbackReturnsToTheIdleLoop) {
    m().runincorrect();
    h.wait(300);
    EXPECT_EQ(m().currentRun(), "sad");
    h.wait(fakeLength("tumbi/false/"));
    EXPECT_EQ(m().currentRun(), "idleB");
}

TEST_F(MascotTest, TryAgainWithACallbackRunsOnlyTheCallback) {
    int calls = 0;
    m().runincorrect({.onComplete = [&] { ++calls; }});
    h.wait(300 + fakeLength("tumbi/false/"));
    EXPECT_EQ(calls, 1);
    // With a callback the mascot does not go back to idle by itself, so the caller has to start
    // the next run.
    EXPECT_EQ(m().currentRun(), "sad");  // resting until the next run
}

// The lesson begins to speak while the mascot talks: the encouragement and
// a try-again stop (the try-again's end still runs, so whatever it gives
// the lesson back is given), a praise goes on.
TEST_F(MascotTest, TheEncouragementAndATryAgainGiveWayToTheLessonAPraiseDoesNot) {
    m().encourage();
    ASSERT_TRUE(h.app().audio().isChannelPlaying(9));
    EXPECT_EQ(m().currentRun(), "talk1");
    m().giveWay();
    EXPECT_FALSE(h.app().audio().isChannelPlaying(9));
    EXPECT_EQ(m().currentRun(), "idleB");

    // A counter and not a flag, so that a second call would show.
    int tryAgainEnds = 0;
    m().runincorrect({.onComplete = [&] { ++tryAgainEnds; }});
    h.wait(300);
    ASSERT_TRUE(h.app().audio().isChannelPlaying(9));
    m().giveWay();
    EXPECT_FALSE(h.app().audio().isChannelPlaying(9));
    // Checked without a wait: giveWay() runs the callback before it returns.
    EXPECT_EQ(tryAgainEnds, 1);
    EXPECT_FALSE(m().reactionPending());
    // Passes the moment at which the stopped voice would have ended, to show that the callback
    // does not run again.
    h.wait(fakeLength("tumbi/false/"));
    EXPECT_EQ(tryAgainEnds, 1);

    bool praised = false;
    m().runcorrect({.onComplete = [&] { praised = true; }});
    h.wait(300);
    m().giveWay();
    EXPECT_TRUE(h.app().audio().isChannelPlaying(9));
    h.wait(fakeLength("tumbi/true/"));
    EXPECT_TRUE(praised);
}

TEST_F(MascotTest, TalkOfTimeZeroGivesWayOnTheNextFrameAndTheTimeIsKept) {
    m().runtalk({.time = 0.0, .ran = 1});
    EXPECT_EQ(m().currentRun(), "talk1");
    h.wait(lk::Clock::kFrameMs);
    EXPECT_EQ(m().currentRun(), "idleB");
    // No time is given here, yet the talk again ends after one frame: the zero from the first call
    // still holds.
    m().runtalk({.ran = 2});
    EXPECT_EQ(m().currentRun(), "talk2");
    h.wait(lk::Clock::kFrameMs);
    EXPECT_EQ(m().currentRun(), "idleB");
}

TEST_F(MascotTest, AKickOfOneLoopReturnsToIdleAfterHalfASecond) {
    // The duration is (loop - 1) x time + 500 ms. One loop gives 500 whatever the time is, hence
    // the looks at 450 and 550.
    m().runda({.time = 5000, .loop = 1});
    h.wait(450);
    EXPECT_EQ(m().currentRun(), "kick");
    h.wait(100);
    EXPECT_EQ(m().currentRun(), "idleB");
    // The kick time given once stays: three kicks now last 2 x 5000 + 500 ms.
    m().runda({.loop = 3});
    // Three loops give 10500 ms, so the kick still runs at 10400 and is over at 10600.
    h.wait(10400);
    EXPECT_EQ(m().currentRun(), "kick");
    h.wait(200);
    EXPECT_EQ(m().currentRun(), "idleB");
}

TEST_F(MascotTest, ANewPlayDropsAPendingPraiseAndItsCallback) {
    bool done = false;
    m().runcorrect({.onComplete = [&] { done = true; }});
    // Still inside the 100 ms delay, so the new play meets a praise that has not sounded yet.
    h.wait(50);
    h.control().newPlay();
    h.clearLog();
    h.wait(3000);
    EXPECT_FALSE(done);
    EXPECT_EQ(voicesOn9("tumbi/true/t"), 0);
}

TEST_F(MascotTest, TheWalkLastsUntilAnotherRunReplacesIt) {
    m().rungoright();
    h.wait(10000);
    EXPECT_EQ(m().currentRun(), "walk");
    m().runnormal();
    EXPECT_EQ(m().currentRun(), "idleB");
}

TEST_F(MascotTest, StandsOnTheBottomEdgeAtTheLeft) {
    const lk::Bounds b = m().group->contentBounds();
    EXPECT_NEAR(b.yMax, 480, 1);
    // At a width of 100 the left edge is at 20 and the centre at 20 + 50 = 70.
    EXPECT_NEAR(b.centerX(), 0.7 * b.width(), 1);  // its left edge 0.2 of its width in
    EXPECT_NEAR(b.xMin, 0.2 * b.width(), 1);
}

}  // namespace
}  // namespace lumeko::fixtures
