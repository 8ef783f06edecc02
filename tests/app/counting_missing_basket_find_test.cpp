// Missing numbers (learn3), which basket (learn4) and find all of a kind
// (learn7): right tiles land in their own frames wherever they are let go,
// the distractor slides back with the try-again; the asked basket counts its
// apples out, the other one is named and refused; every named fruit counted
// to the win, others ignored; captions edited and given back; auto-solve,
// Replay and the remote.
#include "counting_kit.hpp"
#include "framework/func.hpp"
#include "lessons/counting/find_all_kind.hpp"
#include "lessons/counting/missing_numbers.hpp"
#include "lessons/counting/which_basket.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::counting::FindAllKind;
using lessons::counting::MissingNumbers;
using lessons::counting::WhichBasket;

void drag(CountingHarness& h, const lk::DisplayObject& obj, Point to) {
    const auto at = GFunc::getGlobalXY(&obj).value();
    auto& s = h.screens();
    s.touch(lk::TouchPhase::Began, at.x, at.y);
    s.touch(lk::TouchPhase::Moved, at.x + 5, at.y + 5);
    s.touch(lk::TouchPhase::Moved, to.x, to.y);
    s.touch(lk::TouchPhase::Ended, to.x, to.y);
}

TEST(CountingMissingNumbers, RightTilesLandInTheirOwnFramesAndTheDistractorSlidesBack) {
    CountingHarness h;
    const QuestionEntry before = askEntry(h, 3);
    auto* l = h.open<MissingNumbers>(3);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    expectQuestion(h, before.caption, before.voice);
    const int n = std::stoi(l->frames()[0].value);
    EXPECT_EQ(std::stoi(l->frames()[1].value), n + 1);
    EXPECT_EQ(std::stoi(l->frames()[2].value), n + 2);
    const int d = std::stoi(l->tiles()[0].value);
    EXPECT_TRUE(d < n || d > n + 2) << "the distractor is not of the run";
    ASSERT_TRUE(h.waitReady());
    EXPECT_GT(l->frames()[0].num->alpha, 0.99) << "the first frame shows n";
    const int wins = h.g().countWin;
    // The distractor dragged away: try again, and it slides back.
    const Point home{l->tiles()[0].obj->x, l->tiles()[0].obj->y};
    drag(h, *l->tiles()[0].obj, {400, 120});
    ASSERT_TRUE(h.waitReady(8000));
    EXPECT_EQ(h.mascotWrong(), 1);
    EXPECT_NEAR(l->tiles()[0].obj->x, home.x, 0.5);
    EXPECT_NEAR(l->tiles()[0].obj->y, home.y, 0.5);
    // A tap on the distractor only names it.
    h.tapOn(*l->tiles()[0].obj);
    ASSERT_TRUE(h.waitReady(8000));
    EXPECT_EQ(h.mascotWrong(), 1);
    // n + 2 let go over the other empty frame, n + 1 far from every frame.
    const auto over = GFunc::getGlobalXY(l->frames()[1].obj).value();
    drag(h, *l->tiles()[2].obj, over);
    h.wait(600);
    ASSERT_TRUE(h.waitReady(8000));
    h.wait(300);
    EXPECT_GT(l->frames()[2].num->alpha, 0.99) << "n + 2 in its own frame";
    EXPECT_LT(l->frames()[1].num->alpha, 0.01);
    drag(h, *l->tiles()[1].obj, {60, 460});
    h.wait(800);
    EXPECT_GT(l->frames()[1].num->alpha, 0.99);
    EXPECT_EQ(h.countHeard("ting."), 2);
    EXPECT_TRUE(h.waitLeft(scene));
    EXPECT_EQ(h.problems(), "");
    EXPECT_EQ(h.g().countWin, wins + 1);
    // The closing count says the run in order.
    for (int v = n; v <= n + 2; ++v) EXPECT_GE(h.heardNumber(3, std::to_string(v)), 1);
}

TEST(CountingMissingNumbers, ReplayMakesPlacedTilesPlaceableAgainAndTheAutoSolvePlacesThem) {
    CountingHarness h;
    auto* l = h.open<MissingNumbers>(3);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*l->tiles()[1].obj);
    h.wait(600);
    ASSERT_TRUE(h.waitReady(8000));
    h.wait(300);
    EXPECT_GT(l->frames()[1].num->alpha, 0.99);
    h.control().pressReplay();
    ASSERT_TRUE(h.waitReady());
    EXPECT_LT(l->frames()[1].num->alpha, 0.01) << "frame 2 is empty again";
    EXPECT_TRUE(l->tiles()[1].isOk);
    EXPECT_FALSE(l->tiles()[1].isClicked);
    expectAutoSolveWin(h, scene);
}

TEST(CountingMissingNumbers, EveryRunLiesInTheNumbersUpToTwenty) {
    for (std::uint32_t seed = 1; seed <= 15; ++seed) {
        CountingHarness h("linux", seed);
        auto* l = h.open<MissingNumbers>(3);
        ASSERT_NE(l, nullptr);
        const int n = std::stoi(l->frames()[0].value);
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 18);
        const int d = std::stoi(l->tiles()[0].value);
        EXPECT_GE(d, 0);
        EXPECT_LE(d, 20);
        EXPECT_TRUE(d < n || d > n + 2);
    }
}

// The three frames stand apart inside the board's face, not over its frame,
// each with its tag and its tile's home under it, on the stage and on the
// tablet's layout.
TEST(CountingMissingNumbers, FramesStandOnTheBoardsFaceOverTheirTags) {
    for (const char* model : {"Linux", "iPad"}) {
        SCOPED_TRACE(model);
        CountingHarness h("linux", 7, lk::BackendMode::None, model);
        auto* l = h.open<MissingNumbers>(3);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(h.waitReady());
        const lk::DisplayObject& bang = *l->board();
        const lk::Bounds f = Func::boardFace(bang);
        // The face in stage points: the board lies in the scenery's group.
        lk::Bounds face;
        bang.parent()->localToStage(f.xMin, f.yMin, face.xMin, face.yMin);
        bang.parent()->localToStage(f.xMax, f.yMax, face.xMax, face.yMax);
        double last = -1e9;
        for (std::size_t i = 0; i < l->frames().size(); ++i) {
            const lk::Bounds b = l->frames()[i].bg->contentBounds();
            EXPECT_GE(b.xMin, face.xMin) << "frame " << i;
            EXPECT_LE(b.xMax, face.xMax) << "frame " << i;
            EXPECT_GE(b.yMin, face.yMin) << "frame " << i;
            EXPECT_LE(b.yMax, face.yMax) << "frame " << i;
            EXPECT_GT(b.xMin, last) << "frame " << i << " on the one before";
            last = b.xMax;
            EXPECT_NEAR(l->boards()[i]->contentBounds().centerX(), b.centerX(), 1) << "tag " << i;
        }
    }
}

TEST(CountingWhichBasket, TheOtherBasketIsNamedAndRefusedTheAskedOneCountsItsApples) {
    CountingHarness h;
    const QuestionEntry before = askEntry(h, 4);
    auto* l = h.open<WhichBasket>(4);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    const auto& asked = l->baskets()[std::size_t(l->asked() - 1)];
    const auto& other = l->baskets()[std::size_t(2 - l->asked())];
    EXPECT_NE(asked.count, other.count);
    expectQuestion(h, before.caption + " " + std::to_string(asked.count) + " ?", before.voice);
    ASSERT_TRUE(h.waitReady());
    const int wins = h.g().countWin;
    // The other basket dragged and let go: named, then try again; it is back home.
    const Point home{other.obj->x, other.obj->y};
    drag(h, *other.obj, {400, 100});
    EXPECT_NEAR(other.obj->x, home.x, 0.5);
    ASSERT_TRUE(h.waitReady(8000));
    EXPECT_EQ(h.mascotWrong(), 1);
    EXPECT_GE(h.heardNumber(3, std::to_string(other.count)), 1);
    h.tapOn(*asked.obj);
    // It comes to the middle to count its apples out, and stays on the stage.
    const double until = h.now() + 5000;
    while (std::abs(asked.obj->x - 400) > 0.5 && h.now() < until) h.wait(lk::Clock::kFrameMs);
    h.wait(100);
    EXPECT_NEAR(asked.obj->x, 400, 0.5);
    EXPECT_LE(asked.obj->contentBounds().yMax, 480);
    EXPECT_TRUE(h.waitLeft(scene));
    EXPECT_EQ(h.problems(), "");
    EXPECT_EQ(h.g().countWin, wins + 1);
    // Each apple thrown out says its place, on a free channel.
    for (int a = 1; a <= asked.count; ++a)
        EXPECT_GE(h.countHeard("number/" + std::to_string(a) + "."), 1) << a;
    EXPECT_EQ(askEntry(h, 4), before) << "the caption is given back";
}

TEST(CountingWhichBasket, TheCountsDifferAndTheAutoSolveChoosesTheAskedBasket) {
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        CountingHarness h("linux", seed);
        auto* l = h.open<WhichBasket>(4);
        ASSERT_NE(l, nullptr);
        const auto& b = l->baskets();
        EXPECT_NE(b[0].count, b[1].count);
        for (const auto& x : b) {
            EXPECT_GE(x.count, 2);
            EXPECT_LE(x.count, 8);
            EXPECT_EQ(int(x.apples.size()), x.count);
        }
        if (seed == 1) {
            const std::string scene = h.scene();
            expectAutoSolveWin(h, scene);
            EXPECT_EQ(h.mascotWrong(), 0);
        }
    }
}

TEST(CountingFindAll, EveryNamedFruitTappedGetsTheNextNumberAndOthersDoNothing) {
    CountingHarness h;
    const QuestionEntry before = askEntry(h, 7);
    auto* l = h.open<FindAllKind>(7);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    expectQuestion(h, before.caption + capitalizeFirst(l->fruit()), before.voice);
    ASSERT_TRUE(h.waitReady());
    const int n = l->named();
    EXPECT_GE(n, 4);
    EXPECT_LE(n, 20);
    int others = 0;
    for (const auto& p : l->pictures()) others += p.word != l->fruit();
    EXPECT_EQ(others, 20 - n) << "the other fruits never show the named one";
    const int wins = h.g().countWin;
    // A tap on another fruit: no sound, no count.
    for (const auto& p : l->pictures()) {
        if (p.word == l->fruit()) continue;
        const std::size_t heard = h.soundsOn(32).size();
        h.tapOn(*p.obj);
        EXPECT_EQ(h.soundsOn(32).size(), heard);
        EXPECT_FALSE(h.g().isTouch);
        break;
    }
    int k = 0;
    for (const auto& p : l->pictures()) {
        if (p.word != l->fruit()) continue;
        h.tapOn(*p.obj);
        ++k;
        EXPECT_EQ(l->counted(), k);
        if (k < n) {
            ASSERT_TRUE(h.waitReady(5000));
            h.tapOn(*p.obj);
            EXPECT_EQ(l->counted(), k) << "a counted picture does nothing";
        }
    }
    EXPECT_TRUE(h.waitLeft(scene));
    EXPECT_EQ(h.problems(), "");
    EXPECT_EQ(h.g().countWin, wins + 1);
    EXPECT_EQ(h.heardNumber(2, std::to_string(n)), 2) << "the last number said again";
    EXPECT_EQ(askEntry(h, 7), before);
}

TEST(CountingFindAll, ReplayForgetsTheNumbersAndTheAutoSolveCountsTheRest) {
    CountingHarness h;
    auto* l = h.open<FindAllKind>(7);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    const auto named = [&] {
        for (const auto& p : l->pictures())
            if (p.isOk) return p.obj;
        return lk::GroupPtr{};
    };
    h.tapOn(*named());
    ASSERT_TRUE(h.waitReady(5000));
    EXPECT_EQ(l->counted(), 1);
    h.control().pressReplay();
    ASSERT_TRUE(h.waitReady());
    EXPECT_EQ(l->counted(), 0);
    for (const auto& p : l->pictures()) EXPECT_EQ(p.num, nullptr);
    h.tapOn(*named());
    ASSERT_TRUE(h.waitReady(5000));
    expectAutoSolveWin(h, scene);
    EXPECT_EQ(h.heardNumber(2, "1"), 2) << "1 again after Replay";
}

TEST(CountingFindAll, TheRemotePressesTheFocusedPicture) {
    CountingHarness h("tvos");
    auto* l = h.open<FindAllKind>(7);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    h.wait(100);
    ASSERT_NE(h.focused(), nullptr);
    EXPECT_EQ(h.focused(), l->pictures()[0].obj.get()) << "the named ones first";
    h.button("select");
    EXPECT_EQ(l->counted(), 1);
}

}  // namespace
}  // namespace lumeko::fixtures
