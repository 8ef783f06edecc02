// The lesson contract on the virtual clock, seen from the whole app: a
// fixture lesson family under the shapes-and-colours scene names, played by
// taps, idleness, the overlay's buttons, the back key, suspend and resume.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "fixtures/lesson_harness.hpp"
#include "framework/sticker_reward.hpp"
#include "screens/template_lesson.hpp"

namespace lumeko::fixtures {
namespace {

constexpr const char* kCategory = "shapes_colors";

int countPrefix(const std::vector<Played>& list, const std::string& prefix) {
    return int(std::count_if(list.begin(), list.end(), [&](const Played& p) {
        return p.file.find(prefix) != std::string::npos;
    }));
}

class LessonContract : public ::testing::Test {
  protected:
    LessonHarness h;

    void enterReady() {
        h.enter(kCategory);
        ASSERT_NE(h.lesson(), nullptr);
        ASSERT_TRUE(h.waitReady(3000));
    }
    double voice(const std::string& key) { return lk::Audio::getDuration(h.control().audio[key]); }
    int sceneChanges() const { return int(h.scenes.size()); }
};

TEST_F(LessonContract, ShowBuildsPageSceneryEffectsAndContentInOrder) {
    h.enter(kCategory);
    FixtureLesson* l = h.lesson();
    ASSERT_NE(l, nullptr);
    LessonGroup& g = l->group();
    ASSERT_EQ(g.numChildren(), 4);
    EXPECT_EQ(g.child(0), std::static_pointer_cast<lk::DisplayObject>(g.page));
    EXPECT_EQ(g.child(1), std::static_pointer_cast<lk::DisplayObject>(g.bg));
    EXPECT_EQ(g.child(2), std::static_pointer_cast<lk::DisplayObject>(g.geff));
    EXPECT_EQ(g.child(3), std::static_pointer_cast<lk::DisplayObject>(g.view));
    EXPECT_EQ(h.g().page.lock(), g.page);
    EXPECT_EQ(h.g().pageName, "play");
    // Entered from the chooser: no parameters, a random background.
    EXPECT_FALSE(g.params.idbg.has_value());
    ASSERT_FALSE(g.page->bg.empty());
    EXPECT_NE(g.page->bg[0]->fileImage.find("control/bg"), std::string::npos);
    EXPECT_TRUE(h.control().group->isVisible);
    EXPECT_TRUE(bool(h.control().actionView));
    EXPECT_TRUE(bool(h.control().removeView));
    EXPECT_TRUE(bool(h.g().effwin));
    EXPECT_FALSE(h.g().auto_);
    // The next lesson was drawn and preloaded.
    const std::string next = h.g().levelpath + std::to_string(g.page->nextLevel);
    EXPECT_EQ(h.g().loadSceneName, next);
    EXPECT_NE(h.engine().scenes().scene(next), nullptr);
    EXPECT_NE(next, h.scene());
}

TEST_F(LessonContract, TheQuestionIsSpokenAndTimeActionIsItsLength) {
    h.enter(kCategory);
    FixtureLesson* l = h.lesson();
    const QuestionEntry& entry = h.g().question(kCategory, l->info().askKey());
    ASSERT_TRUE(h.control().title);
    const auto ch1 = h.playedOn(1);
    ASSERT_FALSE(ch1.empty());
    EXPECT_NE(ch1.back().file.find("title/" + entry.voice), std::string::npos);
    EXPECT_DOUBLE_EQ(l->group().timeAction, lk::Audio::getDuration(h.control().audtitle));
    EXPECT_GT(l->group().timeAction, 0);
    // The bar comes down into place.
    h.wait(400);
    EXPECT_NEAR(h.control().title->alpha, 1, 1e-9);
}

TEST_F(LessonContract, TheStartLocksUntilTheItemsAreInThenTheTaskIsReady) {
    h.enter(kCategory);
    EXPECT_TRUE(h.g().isTouch);
    EXPECT_TRUE(h.control().isTouch);
    EXPECT_EQ(h.lesson()->starts, 1);
    h.wait(h.lesson()->params().bringIn + 100);
    EXPECT_EQ(h.lesson()->readies, 1);
    EXPECT_FALSE(h.g().isTouch);
    EXPECT_FALSE(h.control().isTouch);
    EXPECT_TRUE(h.control().callTimer.isActive());
    EXPECT_TRUE(h.control().nextTimer.isActive());
}

// A tap that leaves more to do: the overlay comes free and the idle timers
// start again at once, input when the lesson's own step has ended; once the
// game is decided neither step frees anything or re-arms the timers.
TEST_F(LessonContract, TheNextTapIsTheChildsOnlyWhileTheGameIsOpen) {
    enterReady();
    FixtureLesson* l = h.lesson();
    Control& c = h.control();
    ASSERT_TRUE(l->acceptTouch());
    c.lock();
    c.stopBaby(true);
    l->reopenForNextTap();
    EXPECT_FALSE(c.isTouch);
    EXPECT_TRUE(h.g().isTouch) << "input stays held until the step ends";
    EXPECT_TRUE(c.callTimer.isActive());
    EXPECT_TRUE(c.nextTimer.isActive());
    l->takeNextTap();
    EXPECT_FALSE(h.g().isTouch);
    EXPECT_FALSE(c.isTouch);

    ASSERT_TRUE(l->acceptTouch());
    ASSERT_TRUE(l->finalAnswer());
    l->reopenForNextTap();
    l->takeNextTap();
    EXPECT_TRUE(h.g().isTouch);
    EXPECT_TRUE(c.isTouch);
    EXPECT_FALSE(c.callTimer.isActive());
    EXPECT_FALSE(c.nextTimer.isActive());
}

TEST_F(LessonContract, AWrongAnswerPlaysTryAgainOnChannelNineThenFreesInput) {
    enterReady();
    const int wins = h.g().countWin;
    h.clearLog();
    h.tapItem(1);
    EXPECT_TRUE(h.g().isTouch);
    h.wait(100);
    EXPECT_TRUE(h.playedOn(9).empty());  // 200 ms before the reaction
    h.wait(200);
    const auto ch9 = h.playedOn(9);
    ASSERT_EQ(ch9.size(), 1u);
    EXPECT_NE(ch9[0].file.find("tumbi/false/f"), std::string::npos);
    EXPECT_EQ(h.control().tumbi->currentRun(), "sad");
    EXPECT_TRUE(h.g().isTouch);
    h.wait(1600);  // the try-again voice is at most 1.4 s here
    EXPECT_FALSE(h.g().isTouch);
    EXPECT_FALSE(h.control().isTouch);
    EXPECT_EQ(h.g().countWin, wins);
    // The child may answer again.
    h.tapItem(1);
    EXPECT_EQ(h.lesson()->wrongs, 2);
}

// The idle timers run on through a wrong answer's reaction (lessons that
// re-arm them only when the reaction ends): the talk of an encouragement
// that falls inside it, in its 200 ms wait or its voice, neither cuts it nor
// keeps the child locked out once the voice has ended.
TEST_F(LessonContract, AnEncouragementInsideAWrongAnswersReactionStillFreesInput) {
    enterReady();
    for (double talkAt : {100.0, 400.0, 900.0}) {
        SCOPED_TRACE("the talk " + std::to_string(int(talkAt)) + " ms after the tap");
        h.clearLog();
        const int wrongs = h.lesson()->wrongs;
        h.tapItem(1);
        h.wait(talkAt);
        h.control().runtalk({.time = 0.0, .ran = 1});  // as the idle timers call it
        h.wait(2000);
        int tryAgain = 0;
        for (const auto& p : h.playedOn(9))
            if (p.file.find("tumbi/false/") != std::string::npos) ++tryAgain;
        EXPECT_EQ(tryAgain, 1);
        EXPECT_FALSE(h.g().isTouch);
        EXPECT_FALSE(h.control().isTouch);
        h.tapItem(1);
        EXPECT_EQ(h.lesson()->wrongs, wrongs + 2);
        h.wait(2000);
    }
}

// What a lesson schedules as its question is shown (the number to count,
// the word to find) belongs to the play that the first start joins.
TEST(LessonQuestion, ASoundAfterTheQuestionIsHeardAfterTheFirstStartButNotAfterReplay) {
    LessonHarness h({.saysAfterQuestion = true});
    h.enter(kCategory);
    const double question = h.lesson()->group().timeAction;
    ASSERT_GT(question, 0);
    h.wait(question + 100);
    auto heard = [&] {
        int n = 0;
        for (const auto& p : h.played)
            if (p.file.find("number/3") != std::string::npos) ++n;
        return n;
    };
    EXPECT_EQ(heard(), 1);
    // Replay starts the task over; the question is not asked again, nor is
    // what follows it.
    ASSERT_TRUE(h.waitReady(3000));
    h.tapButton(*h.control().sh);
    h.wait(1000);
    h.tapButton(*h.control().replay);
    h.wait(question + 500);
    EXPECT_EQ(heard(), 1);
}

// The sounds a lesson gives to follow its question: after the voice, after
// the voice again when the caption is tapped, and (until decided) not once
// the game is won.
TEST(LessonQuestion, TheSoundsThatFollowTheQuestionComeAfterItsVoiceAndAfterACaptionTap) {
    auto heard = [](const LessonHarness& h) {
        std::vector<double> at;
        for (const auto& p : h.played)
            if (p.file.find("number/4") != std::string::npos) at.push_back(p.t);
        return at;
    };
    {
        LessonHarness h({.followsQuestion = true});
        h.enter(kCategory);
        const double shown = h.now();
        const double question = h.lesson()->group().timeAction;
        ASSERT_GT(question, 0);
        h.wait(question + 100);
        ASSERT_EQ(heard(h).size(), 1u);
        EXPECT_GE(heard(h)[0], shown + question - lk::Clock::kFrameMs);
        ASSERT_TRUE(h.waitReady(3000));
        const lk::Bounds bar = h.control().title->contentBounds();
        const double tapped = h.now();
        h.tap(bar.centerX(), bar.centerY());
        h.wait(question + 500);
        ASSERT_EQ(heard(h).size(), 2u) << "a tap on the caption says it again after the voice";
        EXPECT_GE(heard(h)[1], tapped + question - lk::Clock::kFrameMs);
    }
    {
        LessonHarness h({.bringIn = 100, .followsQuestion = true});
        h.enter(kCategory);
        const double question = h.lesson()->group().timeAction;
        ASSERT_TRUE(h.waitReady(question / 2));
        h.tapItem(h.lesson()->params().right);
        ASSERT_TRUE(h.lesson()->decided());
        h.wait(question + 100);
        EXPECT_TRUE(heard(h).empty()) << "nothing follows the question of a decided game";
    }
}

TEST(LessonLeaving, TheFadeGivenAsDataTakesWhatItNamesAndGoneObjectsAreSkipped) {
    LessonHarness h({.exitTime = 250, .fadesItems = true});
    h.enter(kCategory);
    ASSERT_TRUE(h.waitReady(3000));
    FixtureLesson* l = h.lesson();
    ASSERT_EQ(l->items.size(), 3u);
    l->items[2]->removeSelf();  // gone before the leaving: nothing to fade
    EXPECT_DOUBLE_EQ(h.control().removeView(), 250);
    h.wait(300);
    EXPECT_NEAR(l->items[0]->alpha, 0, 1e-9);
    EXPECT_NEAR(l->items[1]->alpha, 0, 1e-9);
    EXPECT_NEAR(l->group().view->alpha, 1, 1e-9) << "only what the fade names goes";
    EXPECT_NEAR(l->target->alpha, 1, 1e-9);
}

TEST_F(LessonContract, TheFinalAnswerCountsCheersAndTurnsToTheDrawnLesson) {
    enterReady();
    FixtureLesson* l = h.lesson();
    const std::string first = h.scene();
    const int nextLevel = l->group().page->nextLevel;
    const int nextBg = h.app().page().nextBg;
    h.g().maxWin = 100;  // no sticker in this test
    h.clearLog();
    h.tapItem(l->params().right);
    EXPECT_TRUE(h.g().isTouch);
    EXPECT_TRUE(h.control().isTouch);
    EXPECT_FALSE(h.control().actionView);
    EXPECT_FALSE(h.control().callTimer.isActive());
    h.wait(l->params().feedback + 50);
    EXPECT_EQ(h.g().countWin, 1);                  // counted by the praise
    EXPECT_GT(l->group().geff->numChildren(), 0);  // fireworks
    h.wait(200);
    const auto ch9 = h.playedOn(9);
    ASSERT_EQ(ch9.size(), 1u);
    EXPECT_NE(ch9[0].file.find("tumbi/true/t"), std::string::npos);
    ASSERT_TRUE(h.waitForSceneChange(first, 10000));
    EXPECT_EQ(h.scene(), h.g().levelpath + std::to_string(nextLevel));
    ASSERT_NE(h.lesson(), nullptr);
    ASSERT_TRUE(h.lesson()->group().params.idbg.has_value());
    EXPECT_EQ(*h.lesson()->group().params.idbg, nextBg);
    EXPECT_EQ(h.app().page().currentBg, nextBg);
    EXPECT_EQ(sceneChanges(), 1);
    // The page unlocked the overlay for the new lesson.
    ASSERT_TRUE(h.waitReady(3000));
}

// Plays lessons by the right tap until a page turn of the wanted kind shows up.
TEST_F(LessonContract, SameSceneryTurnsInPlaceAfterTheExitAnimation) {
    h.g().maxWin = 1000;
    enterReady();
    for (int round = 0; round < 40; ++round) {
        FixtureLesson* l = h.lesson();
        ASSERT_NE(l, nullptr);
        auto page = l->group().page;
        const std::string from = h.scene();
        const bool same = page->curMau == page->nextMau;
        const int bgBefore = h.app().page().currentBg;
        if (same) {
            EXPECT_EQ(page->bg.size(), 1u);
            EXPECT_FALSE(page->nextbg);
            h.tapItem(l->params().right);
            const double t0 = h.now();
            ASSERT_TRUE(h.waitForSceneChange(from, 10000));
            EXPECT_NE(l, h.lesson());
            EXPECT_EQ(l->exits, 1);  // the old lesson is removed only 500 ms after its hide
            EXPECT_EQ(h.app().page().currentBg, bgBefore);
            // praise (+100 ms), fade 300, 10 ms, exit, 100 ms
            EXPECT_GT(h.now() - t0, l->params().feedback + 300 + 10 + l->params().exitTime + 100);
            return;
        }
        h.tapItem(l->params().right);
        ASSERT_TRUE(h.waitForSceneChange(from, 10000));
        ASSERT_TRUE(h.waitReady(3000));
    }
    FAIL() << "no page turn between lessons of the same scenery group";
}

TEST_F(LessonContract, OtherScenerySlidesTheLessonEightHundredPointsLeft) {
    h.g().maxWin = 1000;
    enterReady();
    for (int round = 0; round < 40; ++round) {
        FixtureLesson* l = h.lesson();
        auto page = l->group().page;
        const std::string from = h.scene();
        if (page->curMau != page->nextMau) {
            ASSERT_EQ(page->bg.size(), 2u);
            EXPECT_DOUBLE_EQ(page->bg[1]->x, 1200);
            ASSERT_TRUE(page->nextbg);
            EXPECT_DOUBLE_EQ(page->nextbg->x, 800);
            const int expectBg = Page::followingBg(h.app().page().currentBg);
            EXPECT_EQ(h.app().page().nextBg, expectBg);
            auto lessonGroup = l->groupPtr();
            h.tapItem(l->params().right);
            // Wait for the walk: the slide has begun.
            double waited = 0;
            while (h.control().tumbi->currentRun() != "walk" && waited < 10000) {
                h.wait(lk::Clock::kFrameMs);
                waited += lk::Clock::kFrameMs;
            }
            ASSERT_EQ(h.control().tumbi->currentRun(), "walk");
            h.wait(100 + 1500);
            EXPECT_NEAR(lessonGroup->x, -400, 40);  // half way, at constant speed
            ASSERT_TRUE(h.waitForSceneChange(from, 3000));
            EXPECT_EQ(h.app().page().currentBg, expectBg);
            EXPECT_NE(l, h.lesson());
            EXPECT_EQ(l->exits, 0);  // no exit animation before a slide
            return;
        }
        h.tapItem(l->params().right);
        ASSERT_TRUE(h.waitForSceneChange(from, 10000));
        ASSERT_TRUE(h.waitReady(3000));
    }
    FAIL() << "no page turn to another scenery group";
}

TEST_F(LessonContract, IdleEncouragesAtTenAndTwentySecondsAndSolvesAtThirty) {
    h.enter(kCategory);  // the page arms the idle timers now
    const double armed = h.now();
    const int wins = h.g().countWin;
    h.g().maxWin = 100;
    h.clearLog();
    std::vector<double> talks;
    int talkFrames = 0;
    while (h.now() < armed + 29900) {
        h.wait(lk::Clock::kFrameMs);
        if (h.control().tumbi->currentRun() != "talk1") continue;
        ++talkFrames;
        if (talks.empty() || h.now() - armed - talks.back() > 1000)
            talks.push_back(h.now() - armed);
    }
    ASSERT_EQ(talks.size(), 2u);
    EXPECT_NEAR(talks[0], 10000, 50);
    EXPECT_NEAR(talks[1], 20000, 50);
    // The mascot talks while its voice speaks, and the voice is heard.
    const auto ch9 = h.playedOn(9);
    ASSERT_EQ(ch9.size(), 2u);
    for (const auto& p : ch9) {
        EXPECT_NE(p.file.find("tumbi/hello"), std::string::npos) << p.file;
        EXPECT_NEAR(p.t - armed, 10000.0 * double(&p - &ch9[0] + 1), 50);
    }
    const double talkMs = lk::Audio::getDuration(h.control().audio["hello"]);
    ASSERT_GT(talkMs, 0);
    EXPECT_NEAR(talkFrames * lk::Clock::kFrameMs, 2 * talkMs, 3 * lk::Clock::kFrameMs);
    EXPECT_EQ(h.lesson()->autoSolves, 0);
    h.wait(200);
    ASSERT_NE(h.lesson(), nullptr);
    EXPECT_EQ(h.lesson()->autoSolves, 1);
    EXPECT_TRUE(h.g().auto_);
    const std::string from = h.scene();
    ASSERT_TRUE(h.waitForSceneChange(from, 10000));
    EXPECT_EQ(h.g().countWin, wins);  // the auto-solve does not count
}

TEST_F(LessonContract, ATouchOnTheBackgroundPutsTheAutoSolveOff) {
    enterReady();
    h.wait(25000 - h.lesson()->params().bringIn);
    h.tap(60, 60);  // the page's background
    h.wait(29000);
    EXPECT_EQ(h.lesson()->autoSolves, 0);
    h.wait(1500);
    EXPECT_EQ(h.lesson()->autoSolves, 1);
}

TEST_F(LessonContract, TheToggleOpensOnceAndItsSecondTapIsIgnored) {
    enterReady();
    h.tapButton(*h.control().sh);
    h.tapButton(*h.control().sh);
    EXPECT_TRUE(h.control().isShow);
    h.wait(1000);
    EXPECT_TRUE(h.control().columnOpen());
    EXPECT_FALSE(h.control().isTouch);
    EXPECT_NEAR(h.control().sh->obj->yScale, -1, 1e-9);
    EXPECT_NEAR(h.control().replay->obj->y, h.control().replay->dy, 1e-6);
    h.tapButton(*h.control().sh);
    h.wait(1000);
    EXPECT_FALSE(h.control().columnOpen());
    EXPECT_NEAR(h.control().gbtn->y, h.control().dy - 40, 1e-6);
}

// A button that shows takes its press: Home, Next and Replay act as soon as
// the column shows them (400 ms after the toggle), while they still slide;
// only the toggle waits for the end of the opening.
TEST(LessonColumn, EveryShownButtonActsWhileTheColumnStillOpens) {
    for (double at : {450.0, 800.0, 1500.0}) {
        SCOPED_TRACE("Replay " + std::to_string(int(at)) + " ms after the toggle");
        LessonHarness h;
        h.enter(kCategory);
        ASSERT_TRUE(h.waitReady(3000));
        FixtureLesson* l = h.lesson();
        h.tapButton(*h.control().sh);
        h.wait(at);
        ASSERT_GT(h.control().replay->obj->alpha, 0);
        h.tapButton(*h.control().replay);
        EXPECT_EQ(l->starts, 2);
    }
    // The toggle's second tap during the opening is still ignored.
    LessonHarness h;
    h.enter(kCategory);
    ASSERT_TRUE(h.waitReady(3000));
    h.tapButton(*h.control().sh);
    h.wait(600);
    h.tapButton(*h.control().sh);
    h.wait(1000);
    EXPECT_TRUE(h.control().columnOpen());
}

TEST_F(LessonContract, RepeatedHideMenuWithTheLockNeverMovesTheColumnFurther) {
    enterReady();
    h.tapButton(*h.control().sh);
    h.wait(1000);
    h.control().hideMenu(true);
    h.wait(1000);
    const double y = h.control().gbtn->y;
    h.control().hideMenu(true);
    h.wait(1000);
    EXPECT_DOUBLE_EQ(h.control().gbtn->y, y);
    EXPECT_NEAR(y, h.control().dy - 40, 1e-6);
    EXPECT_TRUE(h.control().isTouch);
}

void openColumn(LessonHarness& h) {
    h.tapButton(*h.control().sh);
    h.wait(1000);
}

TEST_F(LessonContract, HomeLocksAtOnceSoASecondTapOrALessonTapDoesNothing) {
    enterReady();
    openColumn(h);
    h.clearLog();
    h.tapButton(*h.control().home);
    EXPECT_TRUE(h.control().isTouch);
    EXPECT_TRUE(h.g().isTouch);
    h.wait(100);
    h.tapButton(*h.control().home);
    h.tapItem(h.lesson()->params().right);
    EXPECT_EQ(h.lesson()->wins, 0);
    h.wait(350);
    EXPECT_FALSE(h.control().nextView && h.control().nextView());
    h.wait(1000);
    EXPECT_EQ(h.scene(), "script.menu");
    EXPECT_EQ(std::count(h.scenes.begin(), h.scenes.end(), "script.menu"), 1);
    // Nothing of the lesson goes on.
    h.clearLog();
    h.wait(40000);
    EXPECT_TRUE(h.scenes.empty());
    EXPECT_TRUE(h.played.empty());
}

TEST_F(LessonContract, HomeDuringThePraiseLeavesNoPageTurnBehind) {
    enterReady();
    openColumn(h);
    h.g().maxWin = 100;
    // The win locks the overlay, so Home cannot be pressed; the back key can.
    h.tapItem(h.lesson()->params().right);
    h.tapButton(*h.control().home);
    h.wait(h.lesson()->params().feedback + 150);  // the praise has started
    h.app().onKey("escape", "down");
    h.clearLog();
    h.wait(20000);
    EXPECT_EQ(h.scene(), "script.menu");
    EXPECT_TRUE(h.scenes.empty());
    EXPECT_EQ(countPrefix(h.played, "title/"), 0);
}

TEST_F(LessonContract, NextTurnsThePageWithoutTheExitAndKeepsTheOverlayLocked) {
    enterReady();
    openColumn(h);
    FixtureLesson* l = h.lesson();
    const std::string from = h.scene();
    const int wins = h.g().countWin;
    h.g().maxWin = 100;
    h.tapButton(*h.control().next);
    EXPECT_TRUE(l->group().page->turning());
    // The column's closing would unlock after 900 ms: the turn keeps the lock.
    for (int i = 0; i < 40 && h.scene() == from; ++i) {
        h.wait(100);
        if (h.scene() == from) {
            EXPECT_TRUE(h.control().isTouch) << i;
        }
    }
    ASSERT_TRUE(h.waitForSceneChange(from, 5000));
    EXPECT_EQ(l->exits, 0);  // the exit animation runs only after a win
    EXPECT_EQ(h.g().countWin, wins);
    EXPECT_FALSE(h.control().touchNext);
}

TEST_F(LessonContract, ReplayStartsTheTaskOverAndDropsTheOldPlay) {
    enterReady();
    h.tapItem(1);  // a wrong answer: its reaction is pending
    openColumn(h);
    FixtureLesson* l = h.lesson();
    // The wrong answer's voice completion, once due, must not free input mid-start.
    h.g().isTouch = false;
    h.control().isTouch = false;
    h.tapButton(*h.control().replay);
    EXPECT_EQ(l->starts, 2);
    EXPECT_TRUE(h.g().isTouch);
    h.wait(300);
    EXPECT_TRUE(h.g().isTouch);  // still bringing the items in
    h.wait(400);
    EXPECT_FALSE(h.g().isTouch);
    EXPECT_TRUE(h.control().callTimer.isActive());
    EXPECT_TRUE(h.control().nextTimer.isActive());
}

// The overlay's buttons in every state where the overlay is locked: after
// the final answer, during the page turn and during a sticker reward, the
// toggle, Home, Next and Replay (also pressed by a controller) do nothing.
TEST_F(LessonContract, TheButtonsDoNothingOnceTheGameIsDecided) {
    enum class State { Won, Turning, Reward };
    for (State state : {State::Won, State::Turning, State::Reward}) {
        SCOPED_TRACE(int(state));
        enterReady();
        FixtureLesson* l = h.lesson();
        h.g().maxWin = state == State::Reward ? 0 : 100;
        h.g().countWin = 0;
        h.tapItem(l->params().right);
        if (state == State::Turning) {
            while (!l->group().page->turning()) h.wait(lk::Clock::kFrameMs);
        } else if (state == State::Reward) {
            while (h.control().train->atRest() && l->group().page->turning() == false)
                h.wait(lk::Clock::kFrameMs);
            h.wait(1500);
        }
        const std::string from = h.scene();
        const int starts = l->starts;
        h.clearLog();
        Control& c = h.control();
        c.pressToggle();
        c.pressReplay();
        c.pressHome();
        c.pressNext();
        EXPECT_FALSE(c.columnOpen());
        EXPECT_EQ(l->starts, starts);
        EXPECT_TRUE(h.played.empty());  // not even the click
        ASSERT_TRUE(h.waitForSceneChange(from, 60000));
        EXPECT_NE(h.scene(), "script.menu");
        EXPECT_EQ(h.scenes.size(), 1u);  // one page turn, no way home
        h.app().onKey("escape", "down");
    }
}

TEST_F(LessonContract, TheBackKeyMidAnswerLeavesNothingBehind) {
    enterReady();
    h.tapItem(1);
    h.wait(100);
    h.app().onKey("escape", "down");
    EXPECT_EQ(h.scene(), "script.menu");
    h.clearLog();
    h.wait(5000);
    EXPECT_TRUE(h.scenes.empty());
    EXPECT_TRUE(h.playedOn(9).empty());
}

TEST_F(LessonContract, SuspendAndResumeAfterAWinRestartNothing) {
    enterReady();
    FixtureLesson* l = h.lesson();
    h.g().maxWin = 100;
    h.tapItem(l->params().right);
    h.app().onSuspend();
    h.wait(100);
    h.app().onResume();
    h.wait(300);
    EXPECT_EQ(l->starts, 1);
    EXPECT_TRUE(h.control().isTouch);
}

TEST_F(LessonContract, ResumeMidTaskStartsThePlayAgain) {
    enterReady();
    FixtureLesson* l = h.lesson();
    h.app().onSuspend();
    h.app().onResume();
    h.wait(150);
    EXPECT_EQ(l->starts, 1);
    h.wait(100);
    EXPECT_EQ(l->starts, 2);
}

TEST_F(LessonContract, AGameIsDecidedOnceWhateverComesLate) {
    enterReady();
    FixtureLesson* l = h.lesson();
    h.g().maxWin = 100;
    // A drag held through the auto-solve.
    h.wait(29000 - l->params().bringIn);
    const lk::Bounds b = l->itemBounds(l->params().right);
    h.engine().input().touch(lk::TouchPhase::Began, b.centerX(), b.centerY());
    h.wait(1500);
    EXPECT_EQ(l->autoSolves, 1);
    const lk::Bounds t = l->target->contentBounds();
    h.engine().input().touch(lk::TouchPhase::Moved, t.centerX(), t.centerY());
    h.engine().input().touch(lk::TouchPhase::Ended, t.centerX(), t.centerY());
    // A late tap and a background tap that re-arms the idle timers.
    h.tapItem(l->params().right);
    h.tap(60, 60);
    EXPECT_EQ(h.g().countWin, 0);
    const std::string from = h.scene();
    h.clearLog();
    ASSERT_TRUE(h.waitForSceneChange(from, 10000));
    // One praise, one page turn.
    EXPECT_EQ(countPrefix(h.playedOn(9), "tumbi/true"), 1);
    h.wait(5000);
    EXPECT_EQ(h.scenes.size(), 1u);
}

TEST_F(LessonContract, TwoRightTapsWinOnce) {
    enterReady();
    FixtureLesson* l = h.lesson();
    h.g().maxWin = 100;
    h.clearLog();
    h.tapItem(l->params().right);
    h.g().isTouch = false;  // even with the lock cleared by mistake
    h.tapItem(l->params().right);
    h.wait(l->params().feedback + 100);
    EXPECT_EQ(h.g().countWin, 1);
    const std::string from = h.scene();
    ASSERT_TRUE(h.waitForSceneChange(from, 10000));
    EXPECT_EQ(countPrefix(h.playedOn(9), "tumbi/true"), 1);
    EXPECT_EQ(h.scenes.size(), 1u);
}

// ---- sticker rewards --------------------------------------------------------------------

TEST_F(LessonContract, MoreWinsThanMaxWinBringTheRewardAndRewriteGiftJson) {
    enterReady();
    h.g().maxWin = 5;
    h.g().countWin = 5;  // equal: no reward on this win's... the next win makes it 6
    const int stickerBefore = h.g().sticker;
    FixtureLesson* l = h.lesson();
    h.clearLog();
    h.tapItem(l->params().right);
    h.wait(l->params().feedback + 100);
    EXPECT_EQ(h.g().countWin, 6);
    const std::string from = h.scene();
    ASSERT_TRUE(h.waitForSceneChange(from, 40000));
    EXPECT_EQ(h.g().countWin, 0);
    EXPECT_GE(h.g().maxWin, 5);
    EXPECT_LE(h.g().maxWin, 13);
    EXPECT_EQ(h.g().sticker, stickerBefore + 1);
    EXPECT_GE(std::count(h.saves.begin(), h.saves.end(), "gift.json"), 1);
    auto saved = h.app().store().loadLocalData(kGiftFile);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(giftFromJson(*saved), h.g()._appGift);
    EXPECT_GE(countPrefix(h.playedOn(1), "tumbi/sticker"), 1);
    EXPECT_GE(countPrefix(h.playedOn(2), "number/1"), 1);
}

TEST_F(LessonContract, AWinWithCountEqualToMaxWinTurnsWithoutAReward) {
    enterReady();
    h.g().maxWin = 5;
    h.g().countWin = 4;
    const int stickerBefore = h.g().sticker;
    const std::string from = h.scene();
    h.tapItem(h.lesson()->params().right);
    ASSERT_TRUE(h.waitForSceneChange(from, 10000));
    EXPECT_EQ(h.g().countWin, 5);
    EXPECT_EQ(h.g().sticker, stickerBefore);
}

TEST_F(LessonContract, TheRewardsCountVoicesAreNotTheNumberLessonsVoices) {
    enterReady();
    Global& g = h.g();
    // A number lesson's own voices under the text keys "1" to "3".
    std::vector<lk::SoundPtr> mine;
    for (int i = 1; i <= 3; ++i) {
        mine.push_back(h.app().audio().loadSound(g.soundPath("number/" + std::to_string(i))));
        g.audio.set(std::to_string(i), mine.back());
    }
    g.sticker = 2;  // the reward counts 1, 2, 3
    g.maxWin = 0;
    g.countWin = 0;
    const std::string from = h.scene();
    h.tapItem(h.lesson()->params().right);
    ASSERT_TRUE(h.waitForSceneChange(from, 60000));
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g.audio.get(std::to_string(i)), mine[std::size_t(i - 1)]);
        EXPECT_TRUE(mine[std::size_t(i - 1)]->loaded());
        EXPECT_FALSE(g.audio.has(i));  // the count voices went with the reward
    }
    for (auto& s : mine) h.app().audio().dispose(s);
}

TEST_F(LessonContract, TheTenthStickerEmptiesTheSetAndGrowsTheLargeOnes) {
    enterReady();
    h.g().sticker = 9;
    h.g()._appGift.smallSticker = {1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    h.g().maxWin = 0;
    h.g().countWin = 0;
    const auto large = h.g()._appGift.largeSticker;
    const std::string from = h.scene();
    h.tapItem(h.lesson()->params().right);
    ASSERT_TRUE(h.waitForSceneChange(from, 60000));
    EXPECT_EQ(h.g().sticker, 0);
    for (int c : h.g()._appGift.smallSticker) EXPECT_EQ(c, 0);
    int grown = 0;
    for (int i = 0; i < 10; ++i)
        grown += h.g()._appGift.largeSticker[std::size_t(i)] - large[std::size_t(i)];
    EXPECT_EQ(grown, 1);
    EXPECT_EQ(h.control().ggift->rows.size(), 1u);
    EXPECT_TRUE(h.control().train->atRest());
}

TEST_F(LessonContract, TheBackKeyDuringTheTenthRewardKeepsTheCountsConsistent) {
    enterReady();
    h.g().sticker = 9;
    h.g()._appGift.smallSticker = {1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    h.g().maxWin = 0;
    h.tapItem(h.lesson()->params().right);
    // Into the reward: the train is on its way.
    double waited = 0;
    while (h.control().train->atRest() && waited < 20000) {
        h.wait(100);
        waited += 100;
    }
    h.wait(3000);
    h.app().onKey("escape", "down");
    EXPECT_EQ(h.scene(), "script.menu");
    EXPECT_TRUE(h.control().train->atRest());
    EXPECT_TRUE(h.control().ggift->atRest());
    EXPECT_EQ(h.g().sticker, 0);
    for (int c : h.g()._appGift.smallSticker) EXPECT_EQ(c, 0);
    auto saved = h.app().store().loadLocalData(kGiftFile);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(giftFromJson(*saved), h.g()._appGift);
    // The next reward counts on from the first of a new set.
    h.enter(kCategory);
    ASSERT_TRUE(h.waitReady(3000));
    h.g().maxWin = 0;
    h.g().countWin = 0;
    const std::string from = h.scene();
    h.tapItem(h.lesson()->params().right);
    ASSERT_TRUE(h.waitForSceneChange(from, 60000));
    EXPECT_EQ(h.g().sticker, 1);
    int small = 0;
    for (int c : h.g()._appGift.smallSticker) small += c;
    EXPECT_EQ(small, 1);
}

// ---- the empty lesson template ------------------------------------------------------

TEST_F(LessonContract, TheTemplateShowsItsTitleAndFreesTheOverlayAfter660Ms) {
    h.app().ranlevel().oneasy(kCategory);
    h.engine().scenes().goTo("script.mau");
    auto* t = dynamic_cast<TemplateLesson*>(h.engine().scenes().currentScene());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->idttt, 1);
    ASSERT_TRUE(h.control().title);
    EXPECT_EQ(countPrefix(h.playedOn(1), "title/t1"), 1);
    EXPECT_TRUE(h.control().isTouch);
    h.wait(600);
    EXPECT_TRUE(h.control().isTouch);
    h.wait(100);
    EXPECT_FALSE(h.control().isTouch);
    EXPECT_FALSE(h.g().isTouch);
    // Left alone, it locks and stays locked.
    h.wait(30000);
    EXPECT_TRUE(h.control().isTouch);
    EXPECT_TRUE(h.g().isTouch);
    h.wait(20000);
    EXPECT_EQ(h.scene(), "script.mau");
    EXPECT_TRUE(h.g().isTouch);
    h.app().onKey("escape", "down");
    EXPECT_EQ(h.scene(), "script.menu");
}

}  // namespace
}  // namespace lumeko::fixtures

// ---- screenshots ----------------------------------------------------------------------

namespace lumeko::fixtures {
namespace {

std::string shotPath(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(LUMEKO_BINARY_DIR) / "shots" / "lesson";
    std::filesystem::create_directories(dir);
    return (dir / (name + ".png")).string();
}

// Renders the stage headless: the column closed and open with the question bar
// and the mascot, a page turn in mid-slide and a sticker reward.
TEST(LessonScreens, TheOverlayThePageTurnAndTheRewardAsDrawn) {
    LessonHarness h({}, 7, lk::BackendMode::Headless);
    if (!h.engine().renderFrame()) GTEST_SKIP() << "no renderer here";
    h.g().maxWin = 1000;
    h.enter("shapes_colors");
    ASSERT_TRUE(h.waitReady(3000));
    h.wait(500);
    EXPECT_TRUE(h.engine().screenshot(shotPath("1-column-closed")));
    h.tapButton(*h.control().sh);
    h.wait(1000);
    EXPECT_TRUE(h.engine().screenshot(shotPath("2-column-open")));
    h.tapButton(*h.control().sh);
    h.wait(1000);
    // On to a page that slides.
    for (int i = 0; i < 40; ++i) {
        auto page = h.lesson()->group().page;
        if (page->curMau != page->nextMau) break;
        const std::string from = h.scene();
        h.control().pressNext();
        ASSERT_TRUE(h.waitForSceneChange(from, 10000));
        ASSERT_TRUE(h.waitReady(3000));
    }
    auto lessonGroup = h.lesson()->groupPtr();
    h.control().pressNext();
    while (lessonGroup->x > -380) h.wait(lk::Clock::kFrameMs);
    EXPECT_TRUE(h.engine().screenshot(shotPath("3-page-turn-mid-slide")));
    ASSERT_TRUE(h.waitReady(8000));
    // A reward by train.
    h.g().countWin = h.g().maxWin = 0;
    h.g().countWin = 1;
    h.g().sticker = 9;  // the tenth: always the train, and the large sticker
    h.tapItem(h.lesson()->params().right);
    while (h.control().train->atRest()) h.wait(100);
    h.wait(2400 + 3000 + 1500 * 2);
    EXPECT_TRUE(h.engine().screenshot(shotPath("4-sticker-reward")));
    // The finale: the set goes, the large sticker comes and flies into the panel.
    bool panel = false;
    for (int i = 0; i < 200 && !panel; ++i) {
        h.wait(100);
        panel = h.control().ggift->group->alpha > 0.9 && h.control().ggift->group->x < 1;
    }
    EXPECT_TRUE(panel);
    EXPECT_TRUE(h.engine().screenshot(shotPath("5-sticker-finale")));
}

}  // namespace
}  // namespace lumeko::fixtures

namespace lumeko::fixtures {
namespace {

// Tearing the app down while a wrong answer's try-again voice still plays:
// the overlay disposes of that voice as it goes, and nothing of the lesson
// (its reaction's end reaches for the overlay) may run any more.
TEST(LessonTeardown, NoCallbackOfALessonRunsOnceTheAppIsTornDown) {
    std::vector<std::string> errors;
    const std::string docs = freshFolder("teardown");
    {
        lk::Engine engine({.assetDir = LessonHarness::assetDir(), .documentsDir = docs});
        auto app = std::make_unique<App>(
            engine, AppOptions{.seed = 7,
                               .documents = docs,
                               .assets = LessonHarness::assetDir(),
                               .audioBackend = [] { return std::make_unique<FakeAudio>(); },
                               .parts = appParts()});
        lk::Log::setTimeSource([&engine] { return engine.clock().now(); });
        lk::Log::setSink([&errors](const nlohmann::json& e) {
            if (e.value("ev", "") == "error") errors.push_back(e.value("msg", ""));
        });
        app->start();
        LessonRegistry registry;
        registry.add(fixtureTable(kCategory));
        registry.registerInto(*app, engine.scenes());
        engine.advance(3000);
        app->ranlevel().oneasy(kCategory);
        app->ranlevel().loadnextlevel();
        engine.scenes().goTo(app->global().levelpath +
                             std::to_string(app->ranlevel().getnextlevel()));
        engine.advance(3000);
        auto* l = dynamic_cast<FixtureLesson*>(engine.scenes().currentScene());
        ASSERT_NE(l, nullptr);
        const lk::Bounds b = l->itemBounds(1);
        engine.input().touch(lk::TouchPhase::Began, b.centerX(), b.centerY());
        engine.input().touch(lk::TouchPhase::Ended, b.centerX(), b.centerY());
        engine.advance(400);  // the try-again voice plays
        ASSERT_TRUE(app->audio().isChannelActive(9));
        app.reset();
        EXPECT_EQ(errors, std::vector<std::string>{});
    }
    lk::Log::setSink(nullptr);
    lk::Log::setTimeSource(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(docs, ec);
}

}  // namespace
}  // namespace lumeko::fixtures
