// The put-back lessons on the whole app: three pictures leave their own
// places; wherever the child lets one go, it flies home; the third landing
// wins.
#include <functional>
#include <set>

#include "app/memory_kit.hpp"
#include "framework/lib/gfunc.hpp"
#include "framework/mascot_room.hpp"
#include "lessons/memory/put_back.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::memory::PutBack;

Point centre(const lk::DisplayObject& o) {
    return *GFunc::getGlobalXY(&o);
}

void drag(MemoryHarness& h, const lk::DisplayObject& o, Point to) {
    auto& in = h.screens().engine().input();
    const Point from = centre(o);
    in.touch(lk::TouchPhase::Began, from.x, from.y, 1);
    h.wait(lk::Clock::kFrameMs);
    for (int k = 1; k <= 5; ++k) {
        in.touch(lk::TouchPhase::Moved, from.x + (to.x - from.x) * k / 5,
                 from.y + (to.y - from.y) * k / 5, 1);
        h.wait(lk::Clock::kFrameMs);
    }
    in.touch(lk::TouchPhase::Ended, to.x, to.y, 1);
}

bool atHome(const PutBack::Picture& p) {
    return std::abs(p.obj->x - p.home.x) < 1e-6 && std::abs(p.obj->y - p.home.y) < 1e-6;
}

// Waits (while the lesson is on screen) until every picture is home.
bool allHomeSoon(MemoryHarness& h, const PutBack& l, int number) {
    const std::string scene = h.sceneOf(number);
    for (int i = 0; i < 600 && h.scene() == scene; ++i) {
        bool all = true;
        for (const auto& p : l.pictures()) all = all && atHome(p);
        if (all) return true;
        h.wait(lk::Clock::kFrameMs);
    }
    return false;
}

TEST(PutBack, PicturesLeaveAndEveryReleaseFliesHomeTheThirdLandingWins) {
    for (int n : {19, 20}) {
        SCOPED_TRACE(n);
        MemoryHarness h("linux", 80u + unsigned(n));
        auto* l = h.open<PutBack>(n);
        ASSERT_NE(l, nullptr);
        expectQuestion(h, "Put each picture back in its place",
                       "put_each_picture_back_in_its_place");
        ASSERT_EQ(l->pictures().size(), 3u);
        std::set<char> letters;
        for (const auto& p : l->pictures()) {
            letters.insert(p.word[0]);
            EXPECT_NE(p.word[0], 'z');
            EXPECT_TRUE(atHome(p));
        }
        EXPECT_EQ(letters.size(), 3u);
        ASSERT_TRUE(h.waitReady(15000));
        for (const auto& p : l->pictures()) EXPECT_FALSE(atHome(p)) << p.word;
        const int wins = h.g().countWin;
        const auto& pics = l->pictures();
        // Dropped on another picture's place, off the stage's middle, and a
        // plain tap: each flies to its own place.
        drag(h, *pics[0].obj, pics[1].home);
        EXPECT_TRUE(h.g().isTouch);
        ASSERT_TRUE(h.waitReady(5000));
        EXPECT_TRUE(atHome(pics[0]));
        // A picture back home takes no second touch.
        h.tapOn(*pics[0].obj);
        EXPECT_FALSE(h.g().isTouch);
        drag(h, *pics[1].obj, {60, 420});
        ASSERT_TRUE(h.waitReady(5000));
        EXPECT_TRUE(atHome(pics[1]));
        h.tapOn(*pics[2].obj);
        // The third touch does not decide: the landing does.
        EXPECT_FALSE(l->decided());
        EXPECT_TRUE(h.control().isTouch) << "the overlay stays locked after the third touch";
        h.wait(400);
        EXPECT_TRUE(l->decided());
        EXPECT_TRUE(atHome(pics[2]));
        expectCleanWin(h, h.sceneOf(n));
        EXPECT_EQ(h.g().countWin, wins + 1);
    }
}

// learn19's three frames stand on the board, their row centred on it, with
// either kind of frame and on the tablet too.
TEST(PutBack, TheFramesStandOnTheBoard) {
    for (const char* model : {"Linux", "iPad"}) {
        for (std::uint32_t seed = 1; seed <= 6; ++seed) {
            MemoryHarness h("linux", seed, lk::BackendMode::None, model);
            auto* l = h.open<PutBack>(19);
            ASSERT_NE(l, nullptr);
            ASSERT_TRUE(h.waitReady());
            lk::Bounds board{}, row{1e9, 1e9, -1e9, -1e9};
            int frames = 0;
            std::function<void(const lk::DisplayObject&)> walk = [&](const lk::DisplayObject& o) {
                if (o.fileImage.find("play/bang1.png") != std::string::npos)
                    board = o.contentBounds();
                if (o.fileImage.find("play/khung.png") != std::string::npos ||
                    o.fileImage.find("memory/the1.png") != std::string::npos) {
                    const lk::Bounds b = o.contentBounds();
                    row = {std::min(row.xMin, b.xMin), std::min(row.yMin, b.yMin),
                           std::max(row.xMax, b.xMax), std::max(row.yMax, b.yMax)};
                    ++frames;
                }
                if (auto* g = dynamic_cast<const lk::Group*>(&o))
                    for (const auto& c : g->children()) walk(*c);
            };
            walk(*l->group().bg);
            ASSERT_EQ(frames, 3) << model << " seed " << seed;
            EXPECT_GE(row.xMin, board.xMin) << model << " seed " << seed;
            EXPECT_LE(row.xMax, board.xMax) << model << " seed " << seed;
            EXPECT_NEAR(row.centerX(), board.centerX(), 2) << model << " seed " << seed;
        }
    }
}

// Back home on its tag, a picture stands clear of the question bar and the
// overlay's button (it is taller than the tag, which hangs close under the bar).
TEST(PutBack, PicturesHomeOnTheirTagsStandBelowTheQuestionBar) {
    for (const char* model : {"Linux", "iPad", "iPhone"}) {
        for (std::uint32_t seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(std::string(model) + " seed " + std::to_string(seed));
            MemoryHarness h("linux", seed, lk::BackendMode::None, model);
            auto* l = h.open<PutBack>(20);
            ASSERT_NE(l, nullptr);
            ASSERT_TRUE(h.waitReady(15000));
            // Each tapped picture flies home; the third landing wins.
            const auto& pics = l->pictures();
            for (std::size_t i = 0; i < pics.size(); ++i) {
                h.tapOn(*pics[i].obj);
                if (i + 1 < pics.size()) {
                    ASSERT_TRUE(h.waitReady(5000));
                }
            }
            h.wait(400);
            for (const auto& p : pics) ASSERT_TRUE(atHome(p)) << p.word;
            for (const auto& p : pics)
                EXPECT_GE(p.obj->contentBounds().yMin, kQuestionBarBottom) << p.word;
        }
    }
}

TEST(PutBack, ReplayStartsAgainWithTheSameFrameKindAndTheAutoSolveFinishesTheRest) {
    MemoryHarness h("linux", 91);
    auto* l = h.open<PutBack>(19);
    ASSERT_NE(l, nullptr);
    const int kind = l->frameKind();
    ASSERT_TRUE(h.waitReady(15000));
    h.tapOn(*l->pictures()[1].obj);
    ASSERT_TRUE(h.waitReady(5000));
    EXPECT_EQ(l->count(), 1);
    h.replay();
    EXPECT_EQ(l->count(), 0);
    EXPECT_EQ(l->frameKind(), kind);
    for (const auto& p : l->pictures()) EXPECT_FALSE(p.isClick);
    ASSERT_TRUE(h.waitReady(15000));
    // One picture back by the child; the auto-solve brings the other two.
    h.tapOn(*l->pictures()[0].obj);
    ASSERT_TRUE(h.waitReady(5000));
    while (!l->decided()) h.wait(lk::Clock::kFrameMs);
    EXPECT_TRUE(allHomeSoon(h, *l, 19));
    expectAutoSolveWin(h, h.sceneOf(19));
}

TEST(PutBack, AHeldPictureGivesWayToTheAutoSolveAndTheGameIsWonOnce) {
    MemoryHarness h("linux", 92);
    auto* l = h.open<PutBack>(20);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(15000));
    auto& in = h.screens().engine().input();
    const Point from = centre(*l->pictures()[2].obj);
    in.touch(lk::TouchPhase::Began, from.x, from.y, 1);
    h.wait(31000);  // held past the idle timer
    EXPECT_TRUE(l->decided());
    in.touch(lk::TouchPhase::Ended, from.x, from.y, 1);
    EXPECT_TRUE(allHomeSoon(h, *l, 20));
    expectAutoSolveWin(h, h.sceneOf(20));
    EXPECT_EQ(h.mascotRight(), 1);
}

TEST(PutBack, OnTheTvEachPressSendsOnePictureHomeInListOrder) {
    MemoryHarness h("tvos", 93);
    auto* l = h.open<PutBack>(19);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(15000));
    h.wait(100);
    const int wins = h.g().countWin;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(h.focused(), l->pictures()[i].obj.get());
        h.button("select");
        h.settle(*l);
        h.wait(100);
    }
    EXPECT_TRUE(l->decided());
    expectCleanWin(h, h.sceneOf(19));
    EXPECT_EQ(h.g().countWin, wins + 1);
}

}  // namespace
}  // namespace lumeko::fixtures
