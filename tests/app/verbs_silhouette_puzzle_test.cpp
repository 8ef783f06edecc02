// Silhouette puzzle (learn48): four pieces fly onto a dark silhouette, which
// shows its colours only in the finale, moves to the middle and says its word.
#include <algorithm>
#include <set>

#include "fixtures/category_harness.hpp"
#include "fixtures/held_workers.hpp"
#include "framework/func.hpp"
#include "lessons/verbs_nouns/silhouette_puzzle.hpp"
#include "platform/display/decoding.hpp"
#include "platform/display/mask.hpp"
#include "platform/display/texture.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::verbs_nouns::SilhouettePuzzle;

TEST(SilhouettePuzzle, FourPiecesFlyOnAndTheFinaleNamesTheWord) {
    CategoryHarness h("verbs_nouns");
    auto* l = h.open<SilhouettePuzzle>(48);
    ASSERT_NE(l, nullptr);
    // The question of the fruit, animal or item lesson, by the word's list.
    const QuestionEntry& asked = askEntry(h, 11 + l->list());
    expectQuestion(h, asked.caption, asked.voice);
    const WordList& list = h.g().ghephinh[std::size_t(l->list() - 1)];
    EXPECT_NE(std::find(list.begin(), list.end(), l->word()), list.end());
    const HeldSounds held = holdKeys(h, {l->word()});
    ASSERT_TRUE(h.waitReady());
    const int wins = h.g().countWin;
    // Several pieces fly at once: a tap holds no input.
    for (std::size_t k = 0; k < 3; ++k) {
        h.tapOn(*l->pieces()[k].hit);
        EXPECT_TRUE(h.waitReady(50)) << k;
    }
    h.wait(600);
    EXPECT_EQ(h.countHeard("ting4"), 3);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(l->pieces()[k].group->x, l->silhouette()->x, 0.5);
        EXPECT_NEAR(l->pieces()[k].group->y, l->silhouette()->y, 0.5);
    }
    EXPECT_LT(l->silhouette()->tint.r, 0.05) << "still dark under the pieces";
    const double lastTap = h.now();
    h.tapOn(*l->pieces()[3].hit);
    // The finale 600 ms after the fourth tap.
    while (l->silhouette()->tint.r < 0.5 && h.now() < lastTap + 2000) h.wait(lk::Clock::kFrameMs);
    EXPECT_NEAR(h.now() - lastTap, 600, 40);
    for (const auto& p : l->pieces()) EXPECT_LT(p.group->alpha, 0.01);
    h.wait(600);
    EXPECT_NEAR(l->silhouette()->x, 400, 0.5);
    EXPECT_NEAR(l->silhouette()->y, 190, 0.5);
    EXPECT_NE(h.soundsOn(2).back().find("vocabulary/" + l->word()), std::string::npos);
    expectCleanWin(h, h.sceneOf(48));
    EXPECT_EQ(h.g().countWin, wins + 1);
    expectReleased(h, held);
}

// Every pixel of the mask shows as much as the other's, and both draw the
// same coverage.
void expectSameMask(const lk::Mask& got, const lk::Mask& want) {
    ASSERT_EQ(got.width(), want.width());
    ASSERT_EQ(got.height(), want.height());
    int differ = 0;
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x) differ += got.valueAt(x, y) != want.valueAt(x, y);
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(got.coverage()->pixels().pixels, want.coverage()->pixels().pixels);
}

// The pieces' masks are made from their pictures on the workers, or where
// they are first read when no worker has begun them: made either way, each
// is the mask made at once from its picture's pixels. Asked for again while
// the lesson holds it, a mask is the lesson's own, not made again.
TEST(SilhouettePuzzle, ItsMasksAreTheSameMadeOnAWorkerOrInPlace) {
    std::vector<std::string> paths;
    std::vector<lk::MaskPtr> wants;
    {
        CategoryHarness h("verbs_nouns");
        auto* l = h.open<SilhouettePuzzle>(48);
        ASSERT_NE(l, nullptr);
        ASSERT_EQ(l->pieces().size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            const std::string path = h.g().imagePath("play/mask" + std::to_string(i + 1) + ".png");
            SCOPED_TRACE(path);
            const lk::MaskPtr want = lk::Mask::fromPixels(lk::TextureCache::load(path)->pixels());
            ASSERT_GT(want->width(), 0);
            const lk::MaskPtr& built = l->pieces()[i].pic->mask;
            ASSERT_NE(built, nullptr);
            expectSameMask(*built, *want);  // as the lesson's build made it
            const long decodes = lk::backgroundDecodesStarted();
            EXPECT_EQ(lk::Mask::load(path)->coverage(), built->coverage());
            EXPECT_EQ(lk::backgroundDecodesStarted(), decodes);
            paths.push_back(path);
            wants.push_back(want);
        }
    }
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        lk::TextureCache::dropIdle();  // made afresh, not the lesson's kept one
        lk::MaskPtr aside = lk::Mask::load(paths[i]);
        drainWorkers();
        expectSameMask(*aside, *wants[i]);
        aside.reset();
        lk::TextureCache::dropIdle();
        HeldWorkers held;
        expectSameMask(*lk::Mask::load(paths[i]), *wants[i]);
    }
}

TEST(SilhouettePuzzle, ReplayPutsThePiecesBackAndTheAutoSolveFliesTheRest) {
    CategoryHarness h("verbs_nouns");
    auto* l = h.open<SilhouettePuzzle>(48);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*l->pieces()[0].hit);
    h.wait(200);  // mid-flight
    h.control().pressReplay();
    ASSERT_TRUE(h.waitReady());
    EXPECT_EQ(l->count(), 0);
    EXPECT_NEAR(l->pieces()[0].group->x, l->pieces()[0].start.x, 0.5) << "back at its start";
    EXPECT_NEAR(l->pieces()[0].group->y, l->pieces()[0].start.y, 0.5) << "back at its start";
    EXPECT_FALSE(l->pieces()[0].active);
    h.tapOn(*l->pieces()[2].hit);
    ASSERT_TRUE(h.waitReady());
    h.wait(600);  // it has landed
    const int before = h.countHeard("ting4");
    const double from = h.now();
    const double end = from + 40000;
    while (h.now() < end && !l->decided()) h.wait(lk::Clock::kFrameMs);
    const double solveAt = h.now();
    while (l->silhouette()->tint.r < 0.5 && h.now() < solveAt + 8000) h.wait(lk::Clock::kFrameMs);
    // Three pieces from 300 ms, 1000 ms apart, then 600 ms.
    EXPECT_NEAR(h.now() - solveAt, 300 + 3 * 1000 + 600, 60);
    EXPECT_EQ(h.countHeard("ting4") - before, 3);
    expectAutoSolveWin(h, h.sceneOf(48));
}

// The part of the picture each piece shows (what the child taps) starts on
// the board's face, left of the silhouette, apart from the other parts, on
// the stage and on the tablet's lifted layout; a piece lands at full size.
TEST(SilhouettePuzzle, PiecesStartApartOnTheBoardsFace) {
    for (const char* model : {"Linux", "iPad"}) {
        SCOPED_TRACE(model);
        CategoryHarness h("verbs_nouns", "linux", 5, lk::BackendMode::None, model);
        auto* l = h.open<SilhouettePuzzle>(48);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(h.waitReady());
        const lk::Bounds face = Func::boardFace(*l->board());
        const lk::Bounds sil = l->silhouette()->contentBounds();
        std::vector<lk::Bounds> parts;
        for (const auto& p : l->pieces()) {
            const lk::Bounds b = p.hit->contentBounds();
            EXPECT_GE(b.xMin, face.xMin);
            EXPECT_LE(b.xMax, std::min(face.xMax, sil.xMin));
            EXPECT_GE(b.yMin, face.yMin);
            EXPECT_LE(b.yMax, face.yMax);
            for (const auto& o : parts)
                EXPECT_TRUE(b.xMax <= o.xMin || o.xMax <= b.xMin || b.yMax <= o.yMin ||
                            o.yMax <= b.yMin)
                    << "a part lies on another";
            parts.push_back(b);
        }
        h.tapOn(*l->pieces()[0].hit);
        h.wait(600);
        EXPECT_NEAR(l->pieces()[0].group->xScale, 1, 1e-6);
    }
}

TEST(SilhouettePuzzle, TheRemotePlacesThePieces) {
    CategoryHarness h("verbs_nouns", "tvos");
    auto* l = h.open<SilhouettePuzzle>(48);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    // Each select places the piece the remote is on, one not placed before.
    std::set<const lk::DisplayObject*> placed;
    for (std::size_t k = 0; k < 4; ++k) {
        h.wait(100);
        const lk::DisplayObject* on = h.focused();
        EXPECT_TRUE(std::any_of(l->pieces().begin(), l->pieces().end(), [&](const auto& p) {
            return p.hit.get() == on;
        })) << k;
        EXPECT_TRUE(placed.insert(on).second) << k;
        h.button("select");
    }
    expectCleanWin(h, h.sceneOf(48));
    EXPECT_EQ(h.mascotRight(), 1);
}

}  // namespace
}  // namespace lumeko::fixtures
