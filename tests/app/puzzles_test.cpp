// The picture puzzle lessons on the whole app: jigsaws put together by
// dragging, missing pieces pressed or dragged in, silhouettes matched; each
// played to its win by touch, by the auto-solve and by the remote.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "fixtures/category_harness.hpp"
#include "fixtures/shots_dir.hpp"
#include "framework/control.hpp"
#include "framework/func.hpp"
#include "framework/global.hpp"
#include "framework/mascot_room.hpp"
#include "lessons/puzzles/jigsaw.hpp"
#include "lessons/puzzles/puzzle_boards.hpp"
#include "lessons/puzzles/silhouette_match.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::puzzles::Jigsaw;
using lessons::puzzles::SilhouetteMatch;

lk::Point centreOf(const lk::DisplayObject& o) {
    const lk::Bounds b = o.contentBounds();
    return {b.centerX(), b.centerY()};
}

// A finger put on an object, moved to (x, y) and lifted there.
void dragTo(CategoryHarness& h, const lk::DisplayObject& o, double x, double y) {
    const lk::Point c = centreOf(o);
    h.screens().touch(lk::TouchPhase::Began, c.x, c.y);
    h.wait(40);
    h.screens().touch(lk::TouchPhase::Moved, (c.x + x) / 2, (c.y + y) / 2);
    h.wait(40);
    h.screens().touch(lk::TouchPhase::Moved, x, y);
    h.wait(40);
    h.screens().touch(lk::TouchPhase::Ended, x, y);
}

struct PuzzleCase {
    int n;
    std::string caption;  // before any plural edit
};
const PuzzleCase kJigsaws[] = {{1, "Drag the pieces to make the picture"},
                         {2, "Drag the pieces to make the picture"},
                         {3, "Tap the missing piece"},
                         {4, "Find the missing piece"},
                         {5, "Drag the pieces to make the picture"},
                         {6, "Drag the missing pieces into place"}};

class JigsawTest : public ::testing::TestWithParam<PuzzleCase> {};

// Every piece that is wanted goes in; a wrong one (in the lessons that have
// them) brings the try-again reaction first. Pieces are let go far from the
// board: a right piece still flies into its own slot.
TEST_P(JigsawTest, PlayedByTouchToACountedWin) {
    const PuzzleCase& c = GetParam();
    CategoryHarness h("puzzles");
    auto* l = h.open<Jigsaw>(c.n);
    ASSERT_NE(l, nullptr);
    const int wins = h.g().countWin;
    ASSERT_TRUE(h.waitReady(8000));
    const auto caps = h.captions();
    ASSERT_FALSE(caps.empty());
    if (c.n == 4 || (c.n == 3 && l->missingCount() > 1)) {
        EXPECT_EQ(caps.back(), std::string(c.caption) + "s");
    } else {
        EXPECT_EQ(caps.back(), c.caption);
    }
    const auto& pieces = l->pieces();
    const bool assemble = c.n <= 2;
    const bool drag = c.n >= 5;
    // A wrong piece first, where the lesson has one in its tray.
    if (c.n == 3 || c.n == 4 || c.n == 5) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (pieces[i].missing || pieces[i].pic->alpha <= 0) continue;
            const int before = h.mascotWrong();
            if (drag) {
                dragTo(h, *pieces[i].pic, 100, 400);
            } else {
                h.tapOn(*pieces[i].pic);
            }
            ASSERT_TRUE(h.waitReady(8000));
            EXPECT_EQ(h.mascotWrong(), before + 1) << "piece " << i + 1;
            EXPECT_FALSE(pieces[i].placed);
            break;
        }
    }
    std::vector<std::size_t> wanted;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (assemble || pieces[i].missing) wanted.push_back(i);
    ASSERT_EQ(int(wanted.size()), assemble ? (c.n == 1 ? 4 : 6) : l->missingCount());
    for (std::size_t k = 0; k < wanted.size(); ++k) {
        const auto& p = pieces[wanted[k]];
        if (assemble || drag) {
            dragTo(h, *p.pic, 60, 420);
        } else {
            h.tapOn(*p.pic);
        }
        if (k + 1 < wanted.size()) {
            ASSERT_TRUE(h.waitReady(8000)) << "after piece " << k;
        }
    }
    h.wait(700);
    for (std::size_t i : wanted) {
        // Home: over its own slot.
        const lk::Point a = centreOf(*pieces[i].pic), b = centreOf(*l->slots()[i]);
        EXPECT_NEAR(a.x, b.x, 1) << "piece " << i + 1;
        EXPECT_NEAR(a.y, b.y, 1) << "piece " << i + 1;
        // At its slot's size, however small it lay loose.
        EXPECT_NEAR(pieces[i].pic->xScale, l->slots()[i]->xScale, 1e-6) << "piece " << i + 1;
        EXPECT_NEAR(pieces[i].pic->yScale, l->slots()[i]->yScale, 1e-6) << "piece " << i + 1;
    }
    const std::string word = lessons::puzzles::wordSound(l->pictureName());
    expectCleanWin(h, h.sceneOf(c.n));
    EXPECT_TRUE(h.heard(word)) << word;
    EXPECT_EQ(h.g().countWin, wins + 1);
    EXPECT_EQ(askEntry(h, c.n <= 2 || c.n == 5 ? 1
                          : c.n == 6           ? 2
                                               : c.n)
                  .caption,
              c.caption)
        << "the plural edit is put back";
}

TEST_P(JigsawTest, AutoSolveTurnsThePageWithoutCounting) {
    const PuzzleCase& c = GetParam();
    CategoryHarness h("puzzles");
    ASSERT_NE(h.open<Jigsaw>(c.n), nullptr);
    expectAutoSolveWin(h, h.sceneOf(c.n));
}

TEST_P(JigsawTest, OnTheTvTheRemoteAloneWins) {
    const PuzzleCase& c = GetParam();
    CategoryHarness h("puzzles", "tvos");
    auto* l = h.open<Jigsaw>(c.n);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(8000));
    h.wait(200);
    const int wins = h.g().countWin;
    for (int i = 0; i < 12 && !l->decided(); ++i) {
        if (h.focused()) h.button("select");
        // Not past the decision: the page turn then takes the lesson away.
        for (int k = 0; k < 80 && !l->decided() && (h.g().isTouch || h.control().isTouch); ++k)
            h.wait(100);
        if (!l->decided()) h.wait(100);
    }
    EXPECT_TRUE(l->decided());
    expectCleanWin(h, h.sceneOf(c.n));
    EXPECT_EQ(h.g().countWin, wins + 1);
}

INSTANTIATE_TEST_SUITE_P(Lessons, JigsawTest, ::testing::ValuesIn(kJigsaws),
                         [](const auto& info) { return "learn" + std::to_string(info.param.n); });

TEST(Jigsaw, ApplePiecesKeepTheirNameAndSpeakApple) {
    EXPECT_EQ(lessons::puzzles::wordSound("apple2"), "vocabulary/apple");
    EXPECT_EQ(lessons::puzzles::pieceFile("apple2", 4, 3), "puzzle/apple2_3.png");
    EXPECT_EQ(lessons::puzzles::pieceFile("apple", 6, 5), "puzzle/apple_6_5.png");
}

// Checks loose pieces as dealt over a room: inside it, apart from one
// another, large enough for a small hand, and spread over the room (two or
// more not crowded to one side of it).
void expectLooseApart(const std::vector<lessons::puzzles::PuzzlePiece*>& pieces,
                      const lk::Bounds& room) {
    std::vector<lk::Bounds> boxes;
    lk::Bounds all{1e9, 1e9, -1e9, -1e9};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto& p = *pieces[i];
        const lk::Bounds b = p.pic->contentBounds();
        EXPECT_GE(b.xMin, room.xMin - 0.5) << "piece " << p.ind;
        EXPECT_LE(b.xMax, room.xMax + 0.5) << "piece " << p.ind;
        EXPECT_GE(b.yMin, room.yMin - 0.5) << "piece " << p.ind;
        EXPECT_LE(b.yMax, room.yMax + 0.5) << "piece " << p.ind;
        EXPECT_GE(p.pic->xScale, 0.5 * p.slotXScale) << "piece " << p.ind;
        for (const auto& o : boxes)
            EXPECT_TRUE(b.xMax <= o.xMin || o.xMax <= b.xMin || b.yMax <= o.yMin ||
                        o.yMax <= b.yMin)
                << "piece " << p.ind << " lies on another";
        boxes.push_back(b);
        all = {std::min(all.xMin, b.xMin), std::min(all.yMin, b.yMin), std::max(all.xMax, b.xMax),
               std::max(all.yMax, b.yMax)};
    }
    // Together they stand in the room's middle, not crowded to one side.
    EXPECT_NEAR(all.centerX(), room.centerX(), room.width() / 10) << "the pieces to one side";
    EXPECT_NEAR(all.centerY(), room.centerY(), room.height() / 10) << "the pieces to one side";
}

// The opening of a board's frame on the stage, read from the frame picture's
// pixels: from the middle of each edge inwards, past what is clear outside
// the frame (below it the legs stand apart from the middle) and past the
// wood, to the first clear pixel.
lk::Bounds openingOf(const lk::Image& frame) {
    const lk::PixelBuffer px = frame.texture() ? frame.texture()->pixels() : lk::PixelBuffer();
    if (px.empty()) return {};
    const auto clear = [&](int x, int y) { return px.at(x, y).a < 64; };
    const int mx = px.width / 2, my = px.height / 2;
    int l = 0, r = px.width - 1, t = 0, b = px.height - 1;
    while (l < mx && clear(l, my)) ++l;
    while (l < mx && !clear(l, my)) ++l;
    while (r > mx && clear(r, my)) --r;
    while (r > mx && !clear(r, my)) --r;
    while (t < my && clear(mx, t)) ++t;
    while (t < my && !clear(mx, t)) ++t;
    while (b > my && clear(mx, b)) --b;
    while (b > my && !clear(mx, b)) --b;
    const lk::Bounds f = frame.contentBounds();
    const double sx = f.width() / px.width, sy = f.height() / px.height;
    return {f.xMin + l * sx, f.yMin + t * sy, f.xMin + (r + 1) * sx, f.yMin + (b + 1) * sy};
}

// The loose pieces of every picture, however many are dealt and in whatever
// order, lie apart from one another: the six-piece ones on the board's face,
// clear of the slots and below the question bar, the four-piece ones beside
// their board, clear of its frame, the bar and the overlay's button and on
// the stage; on the stage and on screens that narrow or flatten the pictures.
// The six-piece slots lie inside the board's frame.
TEST(Jigsaw, LoosePiecesOfEveryPictureLieApartBesideTheSlots) {
    using namespace lessons::puzzles;
    CategoryHarness h("puzzles");
    Func& f = h.app().func();
    // The stage, the tablet (4:3, its own layout) and the widest phone.
    const struct {
        double dx, dy;
        bool tablet;
    } screens[] = {{1, 1, false}, {1, 0.8, true}, {0.77, 1, false}};
    const auto deals = [](std::vector<PuzzlePiece>& obj, std::size_t n, const lk::Bounds& room) {
        std::vector<PuzzlePiece*> shown;
        for (std::size_t i = 0; i < n; ++i) shown.push_back(&obj[i]);
        // Every order that gives each piece another cell.
        for (std::size_t r = 0; r < n; ++r) {
            SCOPED_TRACE(std::to_string(n) + " pieces, turn " + std::to_string(r));
            std::vector<std::size_t> order;
            for (std::size_t i = 0; i < n; ++i) order.push_back((i + r) % n);
            dealLoose(shown, order, room);
            expectLooseApart(shown, room);
        }
    };
    for (const auto& [dx, dy, tablet] : screens) {
        h.g().dxScale = dx;
        h.g().dyScale = dy;
        const std::string aspect = " aspect " + std::to_string(dx) + "x" + std::to_string(dy);
        for (const auto& name : fourPiecePictures()) {
            SCOPED_TRACE(name + aspect);
            auto board = buildFourPieceBoard(f, name);
            FourPieceTray t = buildFourPieceTray(f, name, *board);
            const lk::Bounds frame = board->bangtreo->contentBounds();
            EXPECT_GE(t.room.xMin, frame.xMax);
            EXPECT_GE(t.room.yMin, kQuestionBarBottom);
            EXPECT_LE(t.room.xMax, 800);
            EXPECT_LE(t.room.yMax, 480);
            deals(t.obj, t.obj.size(), t.room);
        }
        for (const bool corrected : {false, true}) {
            {
                auto board = buildSixPieceBoard(f, corrected, tablet);
                // What the frame's opening shows of the face: the face
                // picture reaches under the wood.
                const lk::Bounds face = openingOf(*board->bang->obj1);
                ASSERT_GT(face.width(), 0);
                for (const auto& name : sixPiecePictures()) {
                    SCOPED_TRACE(name + aspect + (corrected ? " corrected" : "") +
                                 (tablet ? " tablet" : ""));
                    SixPieceContent c = buildSixPieceContent(f, name, *board);
                    const lk::Bounds slots = c.view->contentBounds();
                    EXPECT_GE(slots.xMin, face.xMin) << "the slots over the board's frame";
                    EXPECT_LE(slots.yMax, face.yMax) << "the slots over the board's frame";
                    EXPECT_GE(slots.yMin, std::max(face.yMin, kQuestionBarBottom))
                        << "the slots under the frame or the question bar";
                    EXPECT_GE(c.room.xMin, slots.xMax);
                    EXPECT_GE(c.room.yMin, std::max(face.yMin, kQuestionBarBottom));
                    EXPECT_LE(c.room.xMax, face.xMax);
                    EXPECT_LE(c.room.yMax, face.yMax);
                    // Two to four missing, four or five in the tray, all six.
                    for (std::size_t n = 2; n <= c.obj.size(); ++n) deals(c.obj, n, c.room);
                }
            }
        }
    }
}

lk::Bounds joinedBounds(const std::vector<lk::ImagePtr>& slots) {
    lk::Bounds j{1e9, 1e9, -1e9, -1e9};
    for (const auto& s : slots) {
        const lk::Bounds b = s->contentBounds();
        j = {std::min(j.xMin, b.xMin), std::min(j.yMin, b.yMin), std::max(j.xMax, b.xMax),
             std::max(j.yMax, b.yMax)};
    }
    return j;
}

// The slots, joined, lie where the finished picture shows, so the picture the
// child put together turns into the finished one in place; the four-piece
// slots lie on their board.
TEST(Jigsaw, SlotsJoinWhereTheFinishedPictureShows) {
    using namespace lessons::puzzles;
    CategoryHarness h("puzzles");
    Func& f = h.app().func();
    // On the stage, and flattened as on the tablet: the slots also clear the
    // question bar.
    for (const double dy : {1.0, 0.8}) {
        h.g().dyScale = dy;
        for (const auto& name : fourPiecePictures()) {
            SCOPED_TRACE(name + " flattened to " + std::to_string(dy));
            auto board = buildFourPieceBoard(f, name);
            const lk::Bounds j = joinedBounds(board->arr), p = board->img->contentBounds();
            EXPECT_NEAR(j.centerX(), p.centerX(), 1);
            EXPECT_NEAR(j.centerY(), p.centerY(), 1);
            const lk::Bounds b = board->bangtreo->contentBounds();
            EXPECT_TRUE(j.xMin >= b.xMin && j.xMax <= b.xMax && j.yMin >= b.yMin &&
                        j.yMax <= b.yMax)
                << "slots [" << j.xMin << "," << j.yMin << "," << j.xMax << "," << j.yMax
                << "] off the board";
            EXPECT_GE(j.yMin, kQuestionBarBottom) << "slots under the question bar";
            EXPECT_LE(b.yMax, 480);
        }
    }
    h.g().dyScale = 1;
    auto board = buildSixPieceBoard(f, false, false);
    for (const auto& name : sixPiecePictures()) {
        SCOPED_TRACE(name);
        SixPieceContent c = buildSixPieceContent(f, name, *board);
        const lk::Bounds j = joinedBounds(c.arr), p = c.img->contentBounds();
        EXPECT_NEAR(j.centerX(), p.centerX(), 1);
        EXPECT_NEAR(j.centerY(), p.centerY(), 1);
    }
}

// A Replay halfway keeps the picture and the missing count, gives every slot
// its colours back and draws a new set of missing pieces.
TEST(Jigsaw, ReplayHalfwayDealsAFreshPuzzle) {
    CategoryHarness h("puzzles", "linux", 3);
    auto* l = h.open<Jigsaw>(6);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(8000));
    const std::string name = l->pictureName();
    const int missing = l->missingCount();
    for (const auto& p : l->pieces()) {
        if (!p.missing) continue;
        dragTo(h, *p.pic, 60, 420);
        break;
    }
    ASSERT_TRUE(h.waitReady(8000));
    EXPECT_EQ(l->count(), 1);
    h.control().actionView();
    EXPECT_EQ(l->count(), 0);
    ASSERT_TRUE(h.waitReady(8000));
    EXPECT_EQ(l->pictureName(), name);
    EXPECT_EQ(l->missingCount(), missing);
    int dim = 0, shown = 0;
    for (std::size_t i = 0; i < l->pieces().size(); ++i) {
        const auto& p = l->pieces()[i];
        EXPECT_FALSE(p.placed);
        dim += p.missing;
        shown += p.pic->alpha > 0;
        EXPECT_EQ(l->slots()[i]->tint.a, p.missing ? 0.5 : 1.0);
    }
    EXPECT_EQ(dim, missing);
    EXPECT_EQ(shown, missing) << "only the missing pieces are in the tray";
}

// Silhouettes: learn7 has no wrong tap; learn8's extra brings the try-again
// reaction at every tap and shrinks away at the win.
class SilhouetteTest : public ::testing::TestWithParam<int> {};

TEST_P(SilhouetteTest, PlayedByTouchToACountedWin) {
    const int n = GetParam();
    CategoryHarness h("puzzles");
    auto* l = h.open<SilhouetteMatch>(n);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(8000));
    expectQuestion(h, "Tap each shadow to match its picture", askEntry(h, 7).voice);
    const auto& sil = l->silhouettes();
    ASSERT_EQ(sil.size(), 3u);
    std::set<char> initials;
    for (const auto& s : sil) initials.insert(s.word.front());
    EXPECT_EQ(initials.size(), 3u) << "three different first letters";
    EXPECT_EQ(l->pictures().size(), n == 7 ? 3u : 2u);
    const int wins = h.g().countWin;
    if (n == 8) {
        for (int twice = 0; twice < 2; ++twice) {
            const int before = h.mascotWrong();
            h.tapOn(*sil[2].pic);
            ASSERT_TRUE(h.waitReady(8000));
            EXPECT_EQ(h.mascotWrong(), before + 1);
        }
    }
    for (std::size_t i = 0; i < l->pictures().size(); ++i) {
        h.tapOn(*sil[i].pic);
        if (i + 1 < l->pictures().size()) {
            ASSERT_TRUE(h.waitReady(8000));
        }
    }
    h.wait(600);
    EXPECT_EQ(l->count(), int(l->pictures().size()));
    std::vector<std::string> matched;
    for (std::size_t i = 0; i < l->pictures().size(); ++i) matched.push_back(sil[i].word);
    expectCleanWin(h, h.sceneOf(n));
    EXPECT_EQ(h.g().countWin, wins + 1);
    for (const auto& w : matched) EXPECT_TRUE(h.heard("vocabulary/" + w)) << w;
}

TEST_P(SilhouetteTest, AutoSolveTurnsThePageWithoutCounting) {
    CategoryHarness h("puzzles");
    ASSERT_NE(h.open<SilhouetteMatch>(GetParam()), nullptr);
    expectAutoSolveWin(h, h.sceneOf(GetParam()));
}

TEST_P(SilhouetteTest, OnTheTvTheRemoteAloneWins) {
    const int n = GetParam();
    CategoryHarness h("puzzles", "tvos");
    auto* l = h.open<SilhouetteMatch>(n);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(8000));
    h.wait(200);
    for (int i = 0; i < 8 && !l->decided(); ++i) {
        if (h.focused()) h.button("select");
        for (int k = 0; k < 80 && !l->decided() && (h.g().isTouch || h.control().isTouch); ++k)
            h.wait(100);
        if (!l->decided()) h.wait(100);
    }
    EXPECT_TRUE(l->decided());
    expectCleanWin(h, h.sceneOf(n));
}

// The pictures stand apart inside the board's face, the silhouettes apart
// below the board, above the stage's bottom edge and clear of the mascot, on
// the stage and on the tablet's layout.
TEST_P(SilhouetteTest, PicturesOnTheBoardsFaceSilhouettesBelowIt) {
    for (const char* model : {"Linux", "iPad"}) {
        SCOPED_TRACE(model);
        CategoryHarness h("puzzles", "linux", 7, lk::BackendMode::None, model);
        auto* l = h.open<SilhouetteMatch>(GetParam());
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(h.waitReady(8000));
        const lk::Bounds face = Func::boardFace(*l->board());
        const lk::Bounds board = l->board()->contentBounds();
        const lk::Bounds mascot = h.control().tumbi->group->contentBounds();
        const auto apart = [](std::vector<lk::Bounds>& seen, const lk::Bounds& b) {
            for (const auto& o : seen)
                EXPECT_TRUE(b.xMax <= o.xMin || o.xMax <= b.xMin || b.yMax <= o.yMin ||
                            o.yMax <= b.yMin)
                    << "one on another";
            seen.push_back(b);
        };
        std::vector<lk::Bounds> seen;
        for (const auto& p : l->pictures()) {
            const lk::Bounds b = p->contentBounds();
            EXPECT_GE(b.xMin, face.xMin);
            EXPECT_LE(b.xMax, face.xMax);
            EXPECT_GE(b.yMin, face.yMin);
            EXPECT_LE(b.yMax, face.yMax);
            apart(seen, b);
        }
        seen.clear();
        for (const auto& s : l->silhouettes()) {
            const lk::Bounds b = s.pic->contentBounds();
            EXPECT_GE(b.yMin, board.yMax) << s.word;
            EXPECT_LE(b.yMax, 480) << s.word;
            EXPECT_GE(b.xMin, 0) << s.word;
            EXPECT_LE(b.xMax, 800) << s.word;
            EXPECT_TRUE(b.xMin >= mascot.xMax || b.yMax <= mascot.yMin) << s.word << " by the mascot";
            apart(seen, b);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lessons, SilhouetteTest, ::testing::Values(7, 8),
                         [](const auto& info) { return "learn" + std::to_string(info.param); });

}  // namespace
}  // namespace lumeko::fixtures

namespace lumeko::fixtures {
namespace {

// A picture of each lesson mid-task, rendered headless (written to
// LUMEKO_SHOTS_DIR, or the build tree, to look at).
TEST(PuzzlesShots, EachLessonMidTask) {
    const std::string out = shotsDir("puzzles");
    for (int n = 1; n <= 8; ++n) {
        CategoryHarness h("puzzles", "linux", 7, lk::BackendMode::Headless);
        if (!h.screens().engine().backend()) GTEST_SKIP() << "no renderer";
        ASSERT_NE(h.open<Lesson>(n), nullptr);
        h.waitReady(8000);
        h.wait(1200);
        const std::string file = out + "/learn" + std::to_string(n) + ".png";
        EXPECT_TRUE(h.screens().engine().screenshot(file)) << file;
        EXPECT_EQ(h.problems(), "");
    }
}

}  // namespace
}  // namespace lumeko::fixtures
