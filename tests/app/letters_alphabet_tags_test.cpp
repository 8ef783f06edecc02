// Alphabet tags (learn39): the alphabet on three pages of tags; every letter of
// the page on show is tapped, a finished page slides away; Replay, auto-solve,
// the remote.
#include "fixtures/category_harness.hpp"
#include "lessons/letters/alphabet_tags.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::letters::AlphabetTags;

TEST(AlphabetTags, TagsStandThreeByThreeOnPagesSideBySide) {
    struct Case {
        int k, page;
        double x, y;
    };
    const Case cases[] = {{1, 1, 210, -25},   {3, 1, 630, -25},   {4, 1, 210, 105},
                          {9, 1, 630, 235},   {10, 2, 870, -25},  {18, 2, 1290, 235},
                          {19, 3, 1530, -25}, {26, 3, 1740, 235}, {27, 3, 1950, 235}};
    for (const Case& c : cases) {
        EXPECT_EQ(AlphabetTags::pageOf(c.k), c.page) << c.k;
        const Point p = AlphabetTags::tagPlace(c.k);
        EXPECT_NEAR(p.x, c.x, 1e-9) << c.k;
        EXPECT_NEAR(p.y, c.y, 1e-9) << c.k;
    }
}

// Taps every untapped letter of the page on show, waiting `gap` ms between taps.
void tapPage(CategoryHarness& h, AlphabetTags& l, int page, double gap) {
    for (std::size_t k = std::size_t(page - 1) * 9; k < std::size_t(page) * 9 && k < 26; ++k) {
        h.tapOn(*l.letters()[k].pic);
        h.wait(gap);
    }
}

TEST(AlphabetTags, ThreePagesByTouchAndTheLastLetterWins) {
    CategoryHarness h("letters");
    const QuestionEntry before = askEntry(h, 39);
    auto* l = h.open<AlphabetTags>(39);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    expectQuestion(h, before.caption, before.voice);
    ASSERT_EQ(l->letters().size(), 26u);
    ASSERT_EQ(l->tags().size(), 27u);
    EXPECT_EQ(l->letters()[0].name, "a");
    EXPECT_EQ(l->letters()[25].name, "z");
    ASSERT_TRUE(h.waitReady(1000));
    for (std::size_t k = 0; k < 26; ++k) EXPECT_EQ(l->letters()[k].pic->alpha, k < 9 ? 1 : 0) << k;
    EXPECT_EQ(l->tags()[26]->alpha, 0);
    // Page 1 quickly: each name cuts the one before; the slide waits for the last.
    tapPage(h, *l, 1, 50);
    h.tapOn(*l->letters()[0].pic);  // a tapped letter takes no more taps
    EXPECT_EQ(l->count(), 9);
    EXPECT_EQ(l->len(), 2);
    EXPECT_EQ(l->idg(), 1);
    h.wait(2000);
    EXPECT_EQ(l->idg(), 2);
    EXPECT_NEAR(l->strip()->x, -650, 1e-6);
    // Page 2 all at once: the names follow one another, then the slide.
    tapPage(h, *l, 2, 0);
    EXPECT_EQ(l->count(), 9);
    EXPECT_EQ(l->len(), 3);
    for (std::size_t k = 9; k < 18; ++k) h.wait(h.g().audio.length(l->letters()[k].name));
    h.wait(2000);
    EXPECT_EQ(l->idg(), 3);
    EXPECT_NEAR(l->strip()->x, -1300, 1e-6);
    for (std::size_t k = 18; k < 26; ++k) EXPECT_EQ(l->letters()[k].pic->alpha, 1) << k;
    const int wins = h.g().countWin;
    tapPage(h, *l, 3, 300);
    EXPECT_TRUE(l->decided());
    expectCleanWin(h, scene);
    EXPECT_EQ(h.mascotRight(), 1);
    EXPECT_EQ(h.g().countWin, wins + 1);
    EXPECT_EQ(h.soundsOn(2).size(), 26u);
}

// Two fingers on two letters in one frame: the second name waits for the
// first instead of cutting it before a sound of it is heard; the page slides
// away after the last name.
TEST(AlphabetTags, TwoLettersTappedInOneFrameAreBothHeard) {
    CategoryHarness h("letters");
    auto* l = h.open<AlphabetTags>(39);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(1000));
    tapPage(h, *l, 1, 300);
    h.wait(3000);
    ASSERT_EQ(l->idg(), 2);
    h.events.clear();
    h.tapOn(*l->letters()[9].pic);   // "j"
    h.tapOn(*l->letters()[10].pic);  // "k"
    EXPECT_EQ(l->count(), 2);
    h.wait(h.g().audio.length("j") + h.g().audio.length("k") + 100);
    EXPECT_EQ(h.cutAsTheyBegan(2), std::vector<std::string>{});
    EXPECT_EQ(h.countHeard("letter/j."), 1);
    EXPECT_EQ(h.countHeard("letter/k."), 1);
    // The rest of the page at once: nine names, one after another, then the slide.
    tapPage(h, *l, 2, 0);
    EXPECT_EQ(l->count(), 9);
    double said = 0;
    for (std::size_t k = 11; k < 18; ++k) said += h.g().audio.length(l->letters()[k].name);
    h.wait(said - 200);
    EXPECT_EQ(l->idg(), 2) << "the page waits for its last name";
    h.wait(2000);
    EXPECT_EQ(l->idg(), 3);
    EXPECT_EQ(h.cutAsTheyBegan(2), std::vector<std::string>{});
    EXPECT_EQ(h.soundsOn(2).size(), 9u);
}

TEST(AlphabetTags, ALetterTappedDuringTheSlideCountsForTheNewPage) {
    CategoryHarness h("letters");
    auto* l = h.open<AlphabetTags>(39);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(1000));
    tapPage(h, *l, 1, 0);
    // Wait for the slide to begin, then tap the first letter of page 2.
    for (int i = 0; i < 200 && l->idg() == 1; ++i) h.wait(lk::Clock::kFrameMs);
    ASSERT_EQ(l->idg(), 2);
    h.wait(100);
    const double x = l->strip()->x;
    EXPECT_GT(x, -650) << "still sliding";
    h.tapOn(*l->letters()[9].pic);
    EXPECT_EQ(l->count(), 1);
    EXPECT_TRUE(l->letters()[9].ok);
}

TEST(AlphabetTags, ReplayOnPageTwoStartsAgainFromPageOne) {
    CategoryHarness h("letters");
    auto* l = h.open<AlphabetTags>(39);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(1000));
    tapPage(h, *l, 1, 50);
    h.wait(2500);
    ASSERT_EQ(l->idg(), 2);
    h.tapOn(*l->letters()[10].pic);
    h.control().pressReplay();
    EXPECT_EQ(l->idg(), 1);
    EXPECT_EQ(l->count(), 0);
    EXPECT_EQ(l->len(), 1);
    EXPECT_NEAR(l->strip()->x, 0, 1e-6);
    ASSERT_TRUE(h.waitReady(1000));
    for (std::size_t k = 0; k < 26; ++k) {
        EXPECT_FALSE(l->letters()[k].ok) << k;
        EXPECT_EQ(l->letters()[k].pic->alpha, k < 9 ? 1 : 0) << k;
    }
    for (std::size_t k = 0; k < 9; ++k) EXPECT_EQ(l->tags()[k]->alpha, 1) << k;
}

TEST(AlphabetTags, AutoSolveOnPageTwoNamesWhatIsLeftThereAndEnds) {
    CategoryHarness h("letters");
    auto* l = h.open<AlphabetTags>(39);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady(1000));
    tapPage(h, *l, 1, 50);
    h.wait(2500);
    ASSERT_EQ(l->idg(), 2);
    h.tapOn(*l->letters()[9].pic);  // "j"
    ASSERT_EQ(l->count(), 1);
    expectAutoSolveWin(h, scene);
    EXPECT_EQ(h.countHeard("letter/j."), 1);
    EXPECT_EQ(h.countHeard("letter/r."), 1);
    EXPECT_EQ(h.countHeard("letter/s."), 0) << "page 3 is never shown";
    EXPECT_EQ(h.soundsOn(2).size(), 18u);
}

TEST(AlphabetTags, TheRemoteWalksEveryPage) {
    CategoryHarness h("letters", "tvos");
    auto* l = h.open<AlphabetTags>(39);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady(1000));
    for (int page = 1; page <= 3; ++page) {
        h.wait(2000);
        ASSERT_EQ(l->idg(), page);
        const int n = page == 3 ? 8 : 9;
        for (int i = 0; i < n; ++i) h.button("select");
    }
    expectCleanWin(h, scene);
    for (const auto& t : l->letters()) EXPECT_TRUE(t.ok) << t.name;
}

}  // namespace
}  // namespace lumeko::fixtures
