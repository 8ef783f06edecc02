// One picture to tap: a fruit, an animal or an item on the hanging board
// (learn12-14), an action word (learn3) and a hidden word's silhouette
// (learn10): the question, the tap to the win, the auto-solve, Replay and the
// remote.
#include "fixtures/category_harness.hpp"
#include "lessons/verbs_nouns/single_picture.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::verbs_nouns::SinglePicture;

// One lesson and where its word is expected to sound. The number also picks the branches in the
// tests: 3 takes its question from the verb's group, 10 has a category word and a coloured
// picture, and 12 upwards also checks held sounds.
struct PictureCase {
    int number;
    int wordChannel;
    // The path just before the word, without a closing slash: "vocabulary/verb" and a word "ride"
    // are searched for as "vocabulary/verb/ride".
    std::string soundFolder;
};

// The time of the first logged event that plays a file with `part`; -1 when none.
double timeOfSound(const CategoryHarness& h, const std::string& part, int from = 0) {
    // `from` is an index into the event log, not a time. Passing the log's size taken before a tap
    // leaves out all that sounded earlier. It must not be negative, as it is cast to an unsigned
    // type.
    for (std::size_t i = std::size_t(from); i < h.events.size(); ++i) {
        const auto& e = h.events[i];
        if (e.value("ev", "") == "sound" && e.value("file", "").find(part) != std::string::npos)
            return e.value("t", 0.0);
    }
    // Callers tell "not played" by the sign, so a found time is expected to be 0 or more.
    return -1;
}

// The question the lesson asks: its own entry, or the verb group's.
std::pair<std::string, std::string> expectedQuestion(CategoryHarness& h, int number,
                                                     const SinglePicture& l) {
    // Lesson 3 borrows the entry at 2 plus its group, so group 3 is checked against entry 5. The
    // strings are returned as copies.
    if (number == 3) {
        const QuestionEntry& e = askEntry(h, 2 + l.verbGroup());
        return {e.caption, e.voice};
    }
    const QuestionEntry& e = askEntry(h, number);
    return {e.caption, e.voice};
}

class SinglePictureTest : public ::testing::TestWithParam<PictureCase> {};

// The scene name and the entry are taken while the lesson is open or before it, because they are
// compared after the win has left the scene. The steps from the word to the win run in order,
// since the word check needs the log as it stands shortly after the tap.
TEST_P(SinglePictureTest, TapThePictureHearsItsWordAndWins) {
    const PictureCase c = GetParam();
    CategoryHarness h("verbs_nouns");
    const QuestionEntry before = askEntry(h, c.number);
    auto* l = h.open<SinglePicture>(c.number);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    if (c.number == 10) {
        const auto caps = h.captions();
        ASSERT_FALSE(caps.empty());
        // Skips the plain caption and the space after it: a caption of 8 characters is cut from
        // index 9, leaving just the category word.
        const std::string cat = caps.back().substr(before.caption.size() + 1);
        EXPECT_TRUE(cat == "item" || cat == "fruit" || cat == "animal") << caps.back();
        // The same category word is joined with a space in the caption but with an underscore in
        // the voice key, so "fruit" gives " fruit" and "_fruit".
        expectQuestion(h, before.caption + " " + cat, before.voice + "_" + cat);
    } else {
        const auto [caption, voice] = expectedQuestion(h, c.number, *l);
        expectQuestion(h, caption, voice);
    }
    EXPECT_TRUE(h.g().isTouch) << "input is held while the picture comes in";
    ASSERT_TRUE(h.waitReady());
    EXPECT_GT(l->picture()->alpha, 0.99);
    const int wins = h.g().countWin;
    h.tapOn(*l->picture());
    // Sent with no wait after the first tap, so a lesson that took both would put two words on the
    // channel and fail the count below.
    h.tapOn(*l->picture());  // one tap decides
    h.wait(50);
    const auto words = h.soundsOn(c.wordChannel);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_NE(words[0].find(c.soundFolder + "/" + l->word()), std::string::npos) << words[0];
    if (c.number == 10) {
        h.wait(1200);
        EXPECT_GT(l->colouredPicture()->alpha, 0.99) << "the coloured picture grows over";
        EXPECT_LT(l->picture()->alpha, 0.01) << "and the silhouette fades";
    }
    // Lessons 3 and 10 get an empty HeldSounds, which lets the release check at the end run
    // without a branch of its own.
    const HeldSounds held = c.number >= 12 ? holdKeys(h, {l->word()}) : HeldSounds{};
    expectCleanWin(h, scene);
    EXPECT_EQ(h.mascotRight(), 1);
    EXPECT_EQ(h.g().countWin, wins + 1);
    EXPECT_EQ(askEntry(h, c.number), before) << "the entry is put back";
    expectReleased(h, held);
}

TEST_P(SinglePictureTest, IdleLessonSolvesItselfWithoutCountingAWin) {
    const PictureCase c = GetParam();
    CategoryHarness h("verbs_nouns");
    auto* l = h.open<SinglePicture>(c.number);
    ASSERT_NE(l, nullptr);
    // Copied before the auto-solve, which ends the lesson that owns the word.
    const std::string word = l->word();
    expectAutoSolveWin(h, h.sceneOf(c.number));
    EXPECT_TRUE(h.heard(c.soundFolder + "/" + word));
    EXPECT_FALSE(h.heard("sound_animal/")) << "the auto-solve says the name only";
}

TEST_P(SinglePictureTest, ReplayBringsThePictureInAgainAndItStillWins) {
    const PictureCase c = GetParam();
    CategoryHarness h("verbs_nouns");
    auto* l = h.open<SinglePicture>(c.number);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    h.control().pressReplay();
    EXPECT_TRUE(h.g().isTouch) << "the picture comes in again with input held";
    // Tapped while input is still held. The word channel must stay empty, which shows that the tap
    // was dropped and not kept for when input opens.
    h.tapOn(*l->picture());
    EXPECT_EQ(h.soundsOn(c.wordChannel).size(), 0u) << "no tap during the entrance";
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*l->picture());
    expectCleanWin(h, scene);
    EXPECT_EQ(h.mascotRight(), 1);
}

TEST_P(SinglePictureTest, TheRemoteChoosesThePicture) {
    const PictureCase c = GetParam();
    CategoryHarness h("verbs_nouns", "tvos");
    auto* l = h.open<SinglePicture>(c.number);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady());
    h.wait(100);
    // Compares addresses: the focus must be the picture object itself, not one that looks the
    // same.
    EXPECT_EQ(h.focused(), l->picture().get());
    h.button("select");
    expectCleanWin(h, h.sceneOf(c.number));
    EXPECT_EQ(h.mascotRight(), 1);
}

INSTANTIATE_TEST_SUITE_P(Lessons, SinglePictureTest,
                         ::testing::Values(PictureCase{12, 2, "vocabulary"}, PictureCase{13, 2, "vocabulary"},
                                           PictureCase{14, 2, "vocabulary"}, PictureCase{3, 4, "vocabulary/verb"},
                                           PictureCase{10, 4, "vocabulary"}),
                         [](const auto& i) { return "learn" + std::to_string(i.param.number); });

// The animal lesson: a cry after the name when the animal has one, and the
// praise only once the cry has ended; none for an animal without a cry.
TEST(SinglePictureAnimal, TheCryFollowsTheNameAndThePraiseWaitsForIt) {
    // Whether the animal has a cry depends on the seed, so seeds are tried until both kinds have
    // been met, 39 at most. The final check fails if either kind never came up.
    bool sawCry = false, sawSilent = false;
    for (std::uint32_t seed = 1; seed < 40 && !(sawCry && sawSilent); ++seed) {
        CategoryHarness h("verbs_nouns", "linux", seed);
        auto* l = h.open<SinglePicture>(13);
        ASSERT_NE(l, nullptr);
        // Skips a seed whose kind is already covered: once a crying animal has been tested, the
        // next one with a cry is passed over before any tap.
        if (l->hasCry() ? sawCry : sawSilent) continue;
        const std::string word = l->word();
        const bool cries = l->hasCry();
        ASSERT_TRUE(h.waitReady());
        const int from = int(h.events.size());
        h.tapOn(*l->picture());
        // Waits until the scene is left, so that name, cry and praise are all in the log before
        // their times are read.
        ASSERT_TRUE(h.waitLeft(h.sceneOf(13)));
        const double name = timeOfSound(h, "vocabulary/" + word, from);
        const double cry = timeOfSound(h, "sound_animal/", from);
        const double praise = timeOfSound(h, "tumbi/true/", from);
        ASSERT_GE(name, 0);
        ASSERT_GE(praise, 0);
        if (cries) {
            sawCry = true;
            // Also catches a missing cry: its time would be -1, below the name's time, which is
            // known to be 0 or more.
            ASSERT_GE(cry, name) << word;
            EXPECT_EQ(h.soundsOn(3).size(), 1u);
            // A cry logged at 5000 needs the praise at 5100 or later. The log holds start times,
            // so the margin shows that the two did not start together.
            EXPECT_GE(praise, cry + 100) << "the praise comes after the cry";
        } else {
            sawSilent = true;
            EXPECT_LT(cry, 0) << word << " has no cry";
        }
        EXPECT_EQ(h.problems(), "");
    }
    EXPECT_TRUE(sawCry && sawSilent);
}

// The action word: the question is always the one of the verb's group.
TEST(SinglePictureVerb, TheQuestionBelongsToTheVerbsGroup) {
    const WordList group3 = {"dance", "play", "ride", "talk"};
    for (std::uint32_t seed = 1; seed < 12; ++seed) {
        CategoryHarness h("verbs_nouns", "linux", seed);
        auto* l = h.open<SinglePicture>(3);
        ASSERT_NE(l, nullptr);
        const bool inGroup3 = std::find(group3.begin(), group3.end(), l->word()) != group3.end();
        // Compares two truths, so it fails both ways: a listed word outside group 3, or an
        // unlisted word inside it.
        EXPECT_EQ(inGroup3, l->verbGroup() == 3) << l->word();
        const QuestionEntry& e = askEntry(h, 2 + l->verbGroup());
        ASSERT_FALSE(h.captions().empty());
        EXPECT_EQ(h.captions().back(), e.caption) << l->word();
    }
}

// The hidden word: its caption carries one category word on every visit.
TEST(SinglePictureHidden, EveryVisitAppendsExactlyOneCategoryWord) {
    // One harness serves all three visits, so a category word left behind by one visit would show
    // up in the caption of the next.
    CategoryHarness h("verbs_nouns");
    const QuestionEntry before = askEntry(h, 10);
    for (int visit = 0; visit < 3; ++visit) {
        auto* l = h.open<SinglePicture>(10);
        ASSERT_NE(l, nullptr);
        const std::string cap = h.captions().back();
        // rfind with position 0 can match only at the start, so this is a "begins with" test.
        EXPECT_EQ(cap.rfind(before.caption + " ", 0), 0u) << cap;
        // The search starts past the joining space. After an 8-character caption, "fruit" has no
        // further space, while "fruit item" would be found out by the one at index 14.
        EXPECT_EQ(cap.find(' ', before.caption.size() + 1), std::string::npos) << cap;
        ASSERT_TRUE(h.waitReady());
        h.control().pressHome();
        ASSERT_TRUE(h.waitLeft(h.sceneOf(10)));
        // Gives the leaving lesson time to put the entry back before it is compared and the next
        // visit opens.
        h.wait(1000);
        EXPECT_EQ(askEntry(h, 10), before);
    }
}

}  // namespace
}  // namespace lumeko::fixtures
