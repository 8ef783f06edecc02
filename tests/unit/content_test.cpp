/*
 * Checks the JSON content tables against the rows, keys and words that the lessons depend on, and
 * checks the edits that lessons make to question captions and voice names. Most tests read one
 * shared, constant set of tables loaded on first use; tests that edit entries first take their own
 * copy, so no change leaks from one test to another. The edit tests apply each lesson change to a
 * real entry, inspect the caption and voice, then restore and compare with the original. Later
 * tests turn the tables into lists of expected pack files, and damage the JSON field by field to
 * see that the loader names the fault.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/content.hpp"

namespace {

using lumeko::ContentError;
using lumeko::ContentTables;
using lumeko::QuestionEdit;
using lumeko::QuestionEntry;
using lumeko::WordList;

// The path points into the source tree, not the asset pack, so the table tests run without a built
// pack.
const std::string kContentFile = std::string(LUMEKO_SOURCE_DIR) + "/assets/content.json";

// The file is parsed once, on the first call, and later calls return the same object. If loading
// throws, the static stays uninitialised and the next call tries again, so a broken content file
// fails each test that asks for the tables instead of just the first. The const reference forces
// tests that edit to make a copy.
const ContentTables& tables() {
    static const ContentTables t = ContentTables::loadFile(kContentFile);
    return t;
}

// A file that can't be opened gives an empty string, not an error, so callers that care must check
// for existence first.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Exact, case-sensitive match on the whole entry: "Apple" is not found in a list holding "apple".
bool has(const WordList& list, const std::string& w) {
    return std::find(list.begin(), list.end(), w) != list.end();
}

// Words of a sentence: runs of letters and digits.
std::vector<std::string> wordsIn(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold for bytes outside ASCII.
        if (std::isalnum(static_cast<unsigned char>(c))) {
            cur += c;
        } else if (!cur.empty()) {
            // Pushing just non-empty runs means neighbouring separators add no empty words: "Look!
            // Where" gives "Look" and "Where". Underscores and hyphens separate too, so "x-ray"
            // gives "x" and "ray".
            out.push_back(cur);
            cur.clear();
        }
    }
    // A word that runs to the end of the text has no separator after it, so it is still in cur
    // here.
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// --- the rows given as they are -----------------------------------------------

TEST(ContentTables, ColoursAreTheNineGivenRowsWhiteFirst) {
    // Components are written here on the 0 to 255 scale, while the loaded table holds fractions
    // from 0 to 1.
    struct Row {
        const char* name;
        int r, g, b;
    };
    const std::vector<Row> given = {
        {"white", 255, 255, 255}, {"black", 0, 0, 0},      {"yellow", 255, 255, 0},
        {"red", 255, 0, 0},       {"orange", 255, 165, 0}, {"blue", 0, 0, 254},
        {"green", 141, 198, 63},  {"pink", 255, 0, 255},   {"purple", 126, 11, 128},
    };
    const auto& color = tables().color;
    // This must stop the test on a mismatch, because the loop below indexes the loaded table with
    // the positions of the expected one.
    ASSERT_EQ(color.size(), given.size());
    for (std::size_t i = 0; i < given.size(); ++i) {
        SCOPED_TRACE(given[i].name);
        EXPECT_EQ(color[i].name, given[i].name);
        // Dividing by 255.0 keeps the fraction: 254 becomes about 0.996, where integer division
        // would give 0.
        EXPECT_DOUBLE_EQ(color[i].rgb[0], given[i].r / 255.0);
        EXPECT_DOUBLE_EQ(color[i].rgb[1], given[i].g / 255.0);
        EXPECT_DOUBLE_EQ(color[i].rgb[2], given[i].b / 255.0);
    }
    // Blue is 254, not 255: the row must not be "rounded up".
    EXPECT_LT(color[5].rgb[2], 1.0);
}

// The lists are compared element by element, so a changed order fails just as a changed word does.
TEST(ContentTables, ShapesLettersAndNumbersInOrder) {
    const auto& t = tables();
    EXPECT_EQ(t.shape, (WordList{"rectangle", "square", "triangle", "circle", "heart", "diamond",
                                 "star", "oval"}));
    WordList letters;
    for (char c = 'a'; c <= 'z'; ++c) letters.push_back(std::string(1, c));
    EXPECT_EQ(t.letter, letters);
    WordList numbers;
    // The upper bound is included, which gives eleven entries, "0" to "10", stored as strings.
    for (int i = 0; i <= 10; ++i) numbers.push_back(std::to_string(i));
    EXPECT_EQ(t.number, numbers);
    EXPECT_EQ(t.number.front(), "0");
    EXPECT_EQ(t.number.back(), "10");
}

TEST(ContentTables, VocabularyAToXAsGivenAndYZOfTheSameForm) {
    // Exact words are fixed for the 24 letters a to x. The words for y and z are not spelled out;
    // they are held to the same form by the loop over the whole alphabet further down.
    const std::vector<std::pair<std::string, WordList>> given = {
        {"a", {"apple", "ant", "anchor", "alligator"}},
        {"b", {"bell", "banana", "bee", "ball"}},
        {"c", {"chair", "carrot", "cherry", "car"}},
        {"d", {"dog", "doll", "duck", "dress"}},
        {"e", {"elephant", "egg", "eggplant"}},
        {"f", {"fish", "frog", "flower"}},
        {"g", {"grape", "gift", "goat", "guitar"}},
        {"h", {"house", "hat", "horse"}},
        {"i", {"ice-cream", "igloo", "ink"}},
        {"j", {"jelly", "jacket", "jeep"}},
        {"k", {"key", "kite", "kiwi"}},
        {"l", {"lamp", "lemon", "lion"}},
        {"m", {"monkey", "mango", "mouse"}},
        {"n", {"nut", "notebook", "nest", "noodles"}},
        {"o", {"orange", "octopus", "owl"}},
        {"p", {"pig", "plate", "pencil"}},
        {"q", {"queen", "quail", "quill"}},
        {"r", {"robot", "rabbit", "ring"}},
        {"s", {"shoes", "spoon", "ship"}},
        {"t", {"tomato", "turtle", "tree"}},
        {"u", {"umbrella", "unicorn", "uniform"}},
        {"v", {"vase", "van", "violin"}},
        {"w", {"window", "wreath", "wolf", "watermelon"}},
        {"x", {"xylophone", "x-ray", "xmas_tree"}},
    };
    const auto& t = tables();
    for (const auto& [letter, words] : given) {
        EXPECT_EQ(t.wordsOf(letter), words) << "letter " << letter;
    }
    // 24 given letters plus y and z. With a wordsOf lookup for each of the 26 letters below, this
    // also rules out stray extra keys.
    EXPECT_EQ(t.vocabulary.size(), 26u);
    for (const auto& letter : t.letter) {
        const auto& words = t.wordsOf(letter);
        EXPECT_GE(words.size(), 3u) << letter;
        EXPECT_LE(words.size(), 4u) << letter;
        // The first character must equal the lower-case letter itself. An empty word fails too,
        // since its substr is "".
        for (const auto& w : words) EXPECT_EQ(w.substr(0, 1), letter) << w;
    }
}

// --- questions -------------------------------------------------------------------

TEST(ContentTables, EveryQuestionKeyThatLessonsReadHasAnEntry) {
    // Both ends are included: range(1, 7) gives the seven numbers 1 to 7.
    auto range = [](int from, int to) {
        std::vector<int> v;
        for (int i = from; i <= to; ++i) v.push_back(i);
        return v;
    };
    // Takes its arguments by value, so a is a private copy that can be extended and returned, and
    // calls can be nested.
    auto join = [](std::vector<int> a, std::vector<int> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The numbers are the N of the "learnN" keys in each category. A lesson that starts or stops
    // reading a question needs a change here as well as in the content file, because the test
    // checks in both directions: listed keys must exist, and unlisted ones must not.
    const std::vector<std::pair<std::string, std::vector<int>>> keys = {
        {"shapes_colors", join(join(range(1, 7), range(9, 14)), {16, 36, 37, 47, 51, 52, 55})},
        {"letters", join(range(1, 7), {24, 26, 31, 34, 39, 43, 53, 58, 59})},
        {"verbs_nouns", join(join(range(1, 8), range(12, 18)), {10, 33, 62})},
        {"numbers", join(range(1, 4), {23, 27, 30, 32, 35, 38, 42, 45, 46, 54, 56, 57, 60})},
        {"counting", join(range(1, 8), {40, 41, 44, 63})},
        {"positions_size", join(range(1, 16), range(19, 26))},
        {"memory", {1, 5, 17, 19, 49, 50}},
        {"puzzles", {1, 2, 3, 4, 7}},
        {"body_parts", {1, 3, 5, 11, 12, 28, 29}},
    };
    const auto& t = tables();
    std::size_t expected = 0;
    for (const auto& [category, numbers] : keys) {
        for (int n : numbers) {
            const std::string key = "learn" + std::to_string(n);
            // A fatal check, because question() throws on an unknown key and would hide which key
            // was at fault.
            ASSERT_TRUE(t.hasQuestion(category, key)) << category << "." << key;
            const auto& q = t.question(category, key);
            EXPECT_FALSE(q.caption.empty()) << category << "." << key;
            EXPECT_FALSE(q.voice.empty()) << category << "." << key;
            ++expected;
        }
    }
    // Each listed key was found above and no number repeats within a category, so equal counts
    // prove that the file has no further entries. The lists add up to 125; a 126th entry in any
    // category fails here.
    std::size_t total = 0;
    for (const auto& [category, entries] : t.ask) total += entries.size();
    EXPECT_EQ(total, expected) << "entries that no lesson reads";
}

// Accepts lower-case letters, digits, underscore and hyphen. Names that pass become path parts
// with an extension added in the pack test, so a capital, space, dot or slash is refused.
bool isFileName(const std::string& name) {
    // Needed because all_of returns true for an empty range, which would let an empty name
    // through.
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

TEST(ContentTables, EveryQuestionVoiceIsAFileNameWithItsSpokenText) {
    const auto& t = tables();
    for (const auto& [category, entries] : t.ask) {
        for (const auto& [key, q] : entries) {
            SCOPED_TRACE(category + "." + key);
            EXPECT_TRUE(isFileName(q.voice)) << q.voice;
            // Fatal, because the at() on the next line throws for a voice with no spoken text.
            ASSERT_TRUE(t.voices.count(q.voice)) << q.voice;
            EXPECT_FALSE(t.voices.at(q.voice).empty());
        }
    }
    // Goes over the voices themselves, so names that no unedited question uses, such as those
    // reached by a lesson's edit, are checked too.
    for (const auto& [voice, text] : t.voices) EXPECT_TRUE(isFileName(voice)) << voice;
}

TEST(ContentTables, UnknownQuestionIsAnError) {
    ContentTables t = tables();
    // First an unknown key in a known category, then an unknown category: the two levels of the
    // lookup can fail separately.
    EXPECT_THROW(t.question("letters", "learn99"), ContentError);
    EXPECT_THROW(t.question("cooking", "learn1"), ContentError);
    // Coming after the throwing lookups, this would also notice a lookup that quietly inserted the
    // key it failed to find.
    EXPECT_FALSE(t.hasQuestion("letters", "learn99"));
}

// --- word lists ------------------------------------------------------------------

TEST(ContentTables, WordListsAreNonEmptyFileNames) {
    const auto& t = tables();
    // Pointers avoid copying the lists; they stay valid because the shared tables live until the
    // program ends.
    const std::vector<std::pair<const char*, const WordList*>> lists = {
        {"fruit", &t.fruit}, {"animal", &t.animal}, {"animal1", &t.animal1},
        {"item", &t.item},   {"verbs", &t.verbs},   {"body", &t.body},
    };
    for (const auto& [name, list] : lists) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(list->empty());
        std::set<std::string> seen;
        for (const auto& w : *list) {
            EXPECT_TRUE(isFileName(w)) << w;
            // insert() reports false in second when the word is already in the set. The set is new
            // for each list, so the same word may appear in two different lists.
            EXPECT_TRUE(seen.insert(w).second) << "repeated " << w;
        }
    }
    // Exactly three groups are expected. The lesson edits below read group 0 by index, and the
    // loader test treats two groups as an error.
    ASSERT_EQ(t.ghephinh.size(), 3u);
    for (const auto& group : t.ghephinh) {
        EXPECT_GE(group.size(), 2u);
        for (const auto& w : group) EXPECT_TRUE(isFileName(w)) << w;
    }
    for (const auto& [letter, words] : t.vocabulary) {
        for (const auto& w : words) EXPECT_TRUE(isFileName(w)) << w;
    }
}

TEST(ContentTables, SpelledWordsUseOnlyLettersWithPicturesAndSounds) {
    // The spelling lessons show every character of these words as a letter.
    const auto& t = tables();
    // This is stricter than the file name rule: "ice-cream" is a valid file name, but its hyphen
    // has no entry in the letter list, so it would fail in any of these four lists.
    for (const WordList* list : {&t.fruit, &t.animal, &t.item, &t.verbs}) {
        for (const auto& w : *list) {
            for (char c : w) EXPECT_TRUE(has(t.letter, std::string(1, c))) << w;
        }
    }
    // The "X is for" lessons take X from the first letter of a fruit or animal.
    for (const WordList* list : {&t.fruit, &t.animal}) {
        for (const auto& w : *list) EXPECT_TRUE(has(t.letter, w.substr(0, 1))) << w;
    }
}

TEST(ContentTables, FixedWordsOfTheLessonsAreInTheLists) {
    const auto& t = tables();
    // Ties words that lessons name directly to the list they must be found in. The why text serves
    // just to tell the groups apart in a failure message.
    struct Need {
        const char* why;
        const WordList* list;
        WordList words;
    };
    const std::vector<Need> needs = {
        {"fruit variants", &t.fruit, {"apple", "grapes", "orange", "tomato"}},
        {"animal size pairs",
         &t.animal,
         {"ant", "cat", "dog", "elephant", "frog", "monkey", "rabbit"}},
        {"counted animals", &t.animal, {"dog", "elephant", "fish", "monkey", "pig", "zebra"}},
        {"animal variants", &t.animal, {"dog", "elephant", "fish", "monkey", "pig", "zebra"}},
        {"parade animals cry",
         &t.animal1,
         {"elephant", "duck", "dog", "cat", "zebra", "lion", "pig"}},
        {"item variants",
         &t.item,
         {"bell", "chair", "key", "lamp", "shoes", "umbrella", "vase", "yoyo", "xylophone",
          "window"}},
    };
    for (const auto& need : needs) {
        for (const auto& w : need.words) EXPECT_TRUE(has(*need.list, w)) << need.why << ": " << w;
    }
    // Only the animals whose cry the think-bubble lesson plays have a cry.
    const std::set<std::string> cries = {"cat",  "dog",    "duck", "elephant", "frog",
                                         "lion", "monkey", "pig",  "zebra",    "quail"};
    // Comparing as sets ignores the order but not the content: an extra animal fails as surely as
    // a lost one.
    EXPECT_EQ(std::set<std::string>(t.animal1.begin(), t.animal1.end()), cries);
    for (const auto& a : t.animal1) EXPECT_TRUE(has(t.animal, a)) << a;
    EXPECT_TRUE(t.hasCry("lion"));
    // "fish" is a good negative case because it is required in the animal list above and yet has
    // no cry.
    EXPECT_FALSE(t.hasCry("fish"));
    // The picture puzzle lessons need at least two fruits.
    EXPECT_GE(t.fruit.size(), 2u);
}

// Some words in the lessons' lists are spelled differently from the picture files. canonicalWord
// maps such a spelling to the file's word, and a word with no such mapping comes back unchanged.
TEST(ContentTables, PictureVariantsCoverLessonListsAndFirstWords) {
    const auto& t = tables();
    // The lessons' own lists, as they are written there.
    const WordList lessonLists = {"bell",     "chair",  "key",    "lamp",      "shose",
                                  "umbrela",  "vase",   "yoyo",   "xtlophone", "window",
                                  "apple",    "grapes", "orange", "tomato",    "dog",
                                  "elephant", "fish",   "monkey", "pig",       "zebra"};
    for (const auto& w : lessonLists) {
        const std::string file = t.canonicalWord(w);
        // The lesson's spelling is passed here, not the mapped one, so hasPictureVariants has to
        // accept "shose" as well as "shoes".
        EXPECT_TRUE(t.hasPictureVariants(w)) << w;
        EXPECT_TRUE(has(t.fruit, file) || has(t.animal, file) || has(t.item, file)) << w;
    }
    // The single-letter lessons show the first word of a letter in any of its forms.
    for (const auto& letter : t.letter) {
        EXPECT_TRUE(t.hasPictureVariants(t.wordsOf(letter).front())) << letter;
    }
    EXPECT_EQ(t.canonicalWord("shose"), "shoes");
    EXPECT_EQ(t.canonicalWord("umbrela"), "umbrella");
    EXPECT_EQ(t.canonicalWord("xtlophone"), "xylophone");
    EXPECT_EQ(t.canonicalWord("apple"), "apple");
    // "banana" is the second word of its letter and stands in none of the lists above, so nothing
    // asks for variants of it.
    EXPECT_FALSE(t.hasPictureVariants("banana"));
}

TEST(ContentTables, BodyCloseUpsAndTheirPartsInPlaceOrder) {
    const auto& t = tables();
    // Fatal, because positions 0, 1 and 2 are indexed below.
    ASSERT_GE(t.body.size(), 3u);
    EXPECT_EQ(t.body[0], "head");
    EXPECT_TRUE(has(t.body, "arm"));
    for (const auto& name : t.body) {
        // Fatal, so that the at() on the next line can't throw.
        ASSERT_TRUE(t.body1.count(name)) << name;
        const auto& parts = t.body1.at(name);
        EXPECT_FALSE(parts.empty()) << name;
        // The close-up builder has five places on the head and three elsewhere.
        EXPECT_LE(parts.size(), name == "head" ? 5u : 3u) << name;
    }
    // The head lessons rely on five parts, the eye second and the ear fifth
    // (both shown twice on the picture).
    const auto& head = t.body1.at("head");
    ASSERT_EQ(head.size(), 5u);
    EXPECT_EQ(head[1], "eye");
    EXPECT_EQ(head[4], "ear");
    // The part lessons read places 0 to 2 of the second and third close-ups by index, so exactly
    // three parts must be there.
    EXPECT_EQ(t.body1.at(t.body[1]).size(), 3u);
    EXPECT_EQ(t.body1.at(t.body[2]).size(), 3u);
    // Plural part words exist for the parts asked in pairs.
    for (const std::string& w : {head[1] + "s", head[4] + "s"}) {
        EXPECT_TRUE(has(t.bodyPlurals, w)) << w;
    }
    // On the second close-up each part is asked for as a pair, so each needs its plural.
    for (const auto& part : t.body1.at(t.body[1])) {
        EXPECT_TRUE(has(t.bodyPlurals, part + "s")) << part;
    }
}

// --- caption edits ------------------------------------------------------------

TEST(CaptionEdits, WholeWordReplacement) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* want;
    };
    // The cases fix what counts as a whole word. Letters on either side block a match, so "This"
    // and "island" keep their "is", while an underscore ends a word, so the same function works on
    // captions and on voice names like "where_is_the". The match is case-sensitive, repeated words
    // are each replaced, and an empty search word leaves the text as it was.
    const std::vector<Case> cases = {
        {"Where is the", "is", "are", "Where are the"},
        {"This is his", "is", "are", "This are his"},
        {"is it", "is", "are", "are it"},
        {"island isis is", "is", "are", "island isis are"},
        {"where_is_the", "is", "are", "where_are_the"},
        {"Look! Where is the", "is", "are", "Look! Where are the"},
        {"Tap the missing piece", "piece", "pieces", "Tap the missing pieces"},
        {"pieces and piece", "piece", "pieces", "pieces and pieces"},
        {"drag_the_longer_bar", "longer", "shorter", "drag_the_shorter_bar"},
        {"Longer or longer?", "longer", "shorter", "Longer or shorter?"},
        {"anything", "", "x", "anything"},
        {"", "is", "are", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lumeko::replaceWholeWord(c.text, c.from, c.to), c.want) << c.text;
    }
}

TEST(CaptionEdits, CountPlaceholder) {
    struct Case {
        const char* text;
        const char* value;
        const char* want;
    };
    // The placeholder is five characters with a 2 in the middle. ".x2yy" shows that the characters
    // around it need not all be dots. A plain "2" inside a sentence is left alone, and ".a2b"
    // stays because just one character follows the 2. The value may be longer than one digit, and
    // each placeholder in the text is filled.
    const std::vector<Case> cases = {
        {"Put ..2.. fruits into the basket", "7", "Put 7 fruits into the basket"},
        {"Put .x2yy fruits", "10", "Put 10 fruits"},
        {"..2.. and ..2..", "6", "6 and 6"},
        {"ends ..2..", "8", "ends 8"},
        {"Put 2 fruits.", "7", "Put 2 fruits."},
        {".a2b", "7", ".a2b"},
        {"", "7", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lumeko::replaceCountPlaceholder(c.text, c.value), c.want) << c.text;
    }
}

// Changes the first character and nothing after it; a digit or an empty string comes back as it
// was.
TEST(CaptionEdits, CapitalizeFirst) {
    EXPECT_EQ(lumeko::capitalizeFirst("apple"), "Apple");
    EXPECT_EQ(lumeko::capitalizeFirst("Apple"), "Apple");
    EXPECT_EQ(lumeko::capitalizeFirst("x-ray"), "X-ray");
    EXPECT_EQ(lumeko::capitalizeFirst("7"), "7");
    EXPECT_EQ(lumeko::capitalizeFirst(""), "");
}

TEST(QuestionEditTest, RestoreBringsBackTheSavedEntryOnce) {
    QuestionEntry entry{"Where is the", "where_is_the"};
    const QuestionEntry original = entry;
    QuestionEdit edit(entry);
    // With true, replaceWord changes the voice name as well as the caption, so "where_is_the"
    // becomes "where_are_the". appendCaption leaves the voice alone. The calls chain because
    // replaceWord returns the edit.
    edit.replaceWord("is", "are", true).appendCaption(" arms ?");
    EXPECT_EQ(entry, (QuestionEntry{"Where are the arms ?", "where_are_the"}));
    edit.restore();
    EXPECT_EQ(entry, original);
    // A write that does not go through the edit, to tell a second restore that does nothing from
    // one that writes the saved text again.
    entry.caption = "changed by someone else";
    edit.restore();  // a second restore must not write an old value again
    EXPECT_EQ(entry.caption, "changed by someone else");
}

TEST(QuestionEditTest, EditsNeverPileUp) {
    // Declared before the edits, and so destroyed after them: an edit works on the caller's entry
    // and not on a copy, so the entry has to outlive it.
    QuestionEntry entry{"Tap the number", "tap_the_number"};
    const QuestionEntry original = entry;
    QuestionEdit edit;
    edit.appendCaption(" 3");  // not begun: does nothing
    EXPECT_EQ(entry, original);
    edit.begin(entry);
    edit.appendCaption(" 3");
    // Without the restore inside begin, the saved text would be "Tap the number 3" and the next
    // append would give "Tap the number 3 4".
    edit.begin(entry);  // a new start without a hide restores first
    edit.appendCaption(" 4");
    EXPECT_EQ(entry.caption, "Tap the number 4");

    // One lesson hides (restores) before the next one shows and edits.
    QuestionEdit next;
    // The order matters: if next began first, it would save "Tap the number 4" as its original and
    // later put that back.
    edit.restore();
    next.begin(entry);
    next.appendCaption(" 5");
    EXPECT_EQ(entry.caption, "Tap the number 5");
    next.restore();
    EXPECT_EQ(entry, original);
}

TEST(QuestionEditTest, MovedEditRestoresOnlyFromItsNewOwner) {
    QuestionEntry entry{"Who can", "who_can"};
    QuestionEdit first(entry);
    first.appendCaption(" Jump ?");
    // Moving hands over both the saved text and the duty to restore it, so the change is undone
    // once, by the new owner.
    QuestionEdit second(std::move(first));
    first.restore();  // NOLINT(bugprone-use-after-move): the moved-from edit is inert
    EXPECT_EQ(entry.caption, "Who can Jump ?");
    second.restore();
    EXPECT_EQ(entry.caption, "Who can");
}

// Every change a lesson makes to an entry, applied to the real entry with
// every value the lesson can draw: the result must be made of known words
// (so no "Thare"), name a voice that the asset pack speaks, and go back.
struct LessonEdit {
    std::string category;
    std::string key;
    // Computed from the tables at run time, so a word added to a list is tried in the edits
    // without a change here.
    std::function<std::vector<std::string>(const ContentTables&)> values;
    std::function<void(QuestionEdit&, const std::string&)> apply;
    // May return a phrase; the test splits it into words and allows them for that one value.
    std::function<std::string(const std::string&)> inserted;  // words the edit adds
};

// Describes each lesson change as data: which entry, which values, how the edit is applied and
// which words it adds. A lesson that changes its wording needs the same change here, or the test
// goes on checking the old sentence.
std::vector<LessonEdit> lessonEdits() {
    using lumeko::capitalizeFirst;
    auto shapes = [](const ContentTables& t) { return t.shape; };
    auto colors = [](const ContentTables& t) {
        WordList v;
        for (const auto& c : t.color) v.push_back(c.name);
        return v;
    };
    // Gives the whole letter list, vowels included.
    auto consonants = [](const ContentTables& t) { return t.letter; };
    // Runs past the number list, which ends at 10, up to 20 inclusive.
    auto numbers0to20 = [](const ContentTables&) {
        WordList v;
        for (int i = 0; i <= 20; ++i) v.push_back(std::to_string(i));
        return v;
    };
    auto fruits = [](const ContentTables& t) { return t.fruit; };
    auto verbs = [](const ContentTables& t) { return t.verbs; };
    // Joins the animals, the first word group and the vocabulary of each letter. A word found in
    // more than one of them is simply tried again.
    auto memoryWords = [](const ContentTables& t) {
        WordList v = t.animal;
        v.insert(v.end(), t.ghephinh[0].begin(), t.ghephinh[0].end());
        for (const auto& [letter, words] : t.vocabulary)
            v.insert(v.end(), words.begin(), words.end());
        return v;
    };
    auto same = [](const std::string& v) { return v; };
    auto upper = [](const std::string& v) {
        std::string s = v;
        // toupper has the same rule as isalnum: the argument must be converted to unsigned char
        // first.
        for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    std::vector<LessonEdit> e;
    e.push_back({"shapes_colors", "learn3", shapes,
                 [](QuestionEdit& q, const std::string& v) {
                     q.appendCaption(" " + capitalizeFirst(v) + " ?");
                 },
                 [](const std::string& v) { return capitalizeFirst(v); }});
    e.push_back(
        {"shapes_colors", "learn4", colors,
         [](QuestionEdit& q, const std::string& v) { q.appendCaption(" " + v + " heart ?"); },
         [](const std::string& v) { return v + " heart"; }});
    e.push_back(
        {"shapes_colors", "learn5", colors,
         [](QuestionEdit& q, const std::string& v) { q.appendCaption(" " + capitalizeFirst(v)); },
         [](const std::string& v) { return capitalizeFirst(v); }});
    // Both entries take the same edit: a shape with an "s" added, such as "circles".
    for (const char* key : {"learn11", "learn14"}) {
        e.push_back({"shapes_colors", key, shapes,
                     [](QuestionEdit& q, const std::string& v) { q.appendCaption(" " + v + "s"); },
                     [](const std::string& v) { return v + "s"; }});
    }
    e.push_back({"shapes_colors", "learn12", colors,
                 [](QuestionEdit& q, const std::string& v) { q.appendCaption(" " + v); }, same});
    e.push_back({"shapes_colors", "learn13", shapes,
                 [](QuestionEdit& q, const std::string& v) {
                     q.appendCaption(" " + v + "s that are the color red");
                 },
                 [](const std::string& v) { return v + "s that are the color red"; }});
    for (const char* key : {"learn3", "learn4", "learn5", "learn6", "learn7"}) {
        e.push_back(
            {"letters", key, consonants,
             [upper](QuestionEdit& q, const std::string& v) { q.appendCaption(" " + upper(v)); },
             upper});
    }
    e.push_back({"numbers", "learn1", numbers0to20,
                 [](QuestionEdit& q, const std::string& v) { q.appendCaption(" " + v); }, same});
    e.push_back({"numbers", "learn2", numbers0to20,
                 [](QuestionEdit& q, const std::string& v) { q.appendCaption(" " + v); }, same});
    e.push_back({"counting", "learn4", numbers0to20,
                 [](QuestionEdit& q, const std::string& v) { q.appendCaption(" " + v + " ?"); },
                 same});
    // The number replaces the placeholder inside the caption instead of being added at the end.
    e.push_back({"counting", "learn6", numbers0to20,
                 [](QuestionEdit& q, const std::string& v) { q.replaceCount(v); }, same});
    // No leading space here: this caption already ends in one, as "Find and count: Grapes" in the
    // examples below shows. Adding another would trip the double space check.
    e.push_back({"counting", "learn7", fruits,
                 [](QuestionEdit& q, const std::string& v) { q.appendCaption(capitalizeFirst(v)); },
                 [](const std::string& v) { return capitalizeFirst(v); }});
    // The same entry is listed twice, since its word is added both with and without a question
    // mark.
    e.push_back({"memory", "learn17", memoryWords,
                 [](QuestionEdit& q, const std::string& v) { q.appendCaption(" " + v + " ?"); },
                 same});
    e.push_back({"memory", "learn17", memoryWords,
                 [](QuestionEdit& q, const std::string& v) { q.appendCaption(" " + v); }, same});
    // The find-the-part lessons: a singular part appends "<part> ?"; a part
    // that comes in pairs turns every "is" into "are" (caption and voice) and
    // appends "<part>s ?"; the third close-up's second part is a plural word.
    auto singular = [](QuestionEdit& q, const std::string& v) { q.appendCaption(" " + v + " ?"); };
    auto pair = [](QuestionEdit& q, const std::string& v) {
        q.replaceWord("is", "are", true).appendCaption(" " + v + "s ?");
    };
    auto plural = [](const std::string& v) { return v + "s"; };
    // Builds a value source for one close-up: close is the position in body, places are positions
    // in that close-up's part list. Both are captured by copy because the result outlives the
    // call. The places are not range-checked, so they rely on the part counts that the close-up
    // test demands.
    auto part = [](std::size_t close, std::vector<std::size_t> places) {
        return [close, places](const ContentTables& t) {
            WordList v;
            for (auto i : places) v.push_back(t.body1.at(t.body[close])[i]);
            return v;
        };
    };
    e.push_back({"body_parts", "learn3", [](const ContentTables&) { return WordList{"head"}; },
                 singular, same});
    e.push_back({"body_parts", "learn3",
                 [](const ContentTables&) {
                     return WordList{"arm", "leg"};
                 },
                 pair, plural});
    // The five head parts are split here: places 0, 2 and 3 are asked in the singular, and 1 and
    // 4, the eye and the ear, as pairs.
    e.push_back({"body_parts", "learn5", part(0, {0, 2, 3}), singular, same});
    e.push_back({"body_parts", "learn5", part(0, {1, 4}), pair, plural});
    e.push_back({"body_parts", "learn5", part(1, {0, 1, 2}), pair, plural});
    e.push_back({"body_parts", "learn5", part(2, {0, 2}), singular, same});
    // This part's word is plural as it stands, so "is" becomes "are" but no "s" is added.
    e.push_back({"body_parts", "learn5", part(2, {1}),
                 [](QuestionEdit& q, const std::string& v) {
                     q.replaceWord("is", "are", true).appendCaption(" " + v + " ?");
                 },
                 same});
    const std::vector<std::tuple<const char*, const char*, const char*>> comparisons = {
        {"learn23", "longer", "shorter"},
        {"learn24", "taller", "shorter"},
        {"learn26", "bigger", "smaller"},
    };
    for (const auto& [key, from, to] : comparisons) {
        // Copied into strings that the lambdas capture by value; structured bindings themselves
        // could not be captured before C++20.
        const std::string f = from, s = to;
        // The single value is the replacement word, and true carries the change into the voice
        // name, so the opposite comparison needs a voice of its own.
        e.push_back({"positions_size", key, [s](const ContentTables&) { return WordList{s}; },
                     [f](QuestionEdit& q, const std::string& v) { q.replaceWord(f, v, true); },
                     same});
    }
    for (const char* key : {"learn3", "learn4"}) {
        e.push_back(
            {"puzzles", key, [](const ContentTables&) { return WordList{"pieces"}; },
             [](QuestionEdit& q, const std::string& v) { q.replaceWord("piece", v, false); },
             same});
    }
    e.push_back({"verbs_nouns", "learn6", verbs,
                 [](QuestionEdit& q, const std::string& v) {
                     q.appendCaption(" " + capitalizeFirst(v) + " ?");
                 },
                 [](const std::string& v) { return capitalizeFirst(v); }});
    e.push_back(
        {"verbs_nouns", "learn7", fruits,
         [](QuestionEdit& q, const std::string& v) { q.appendCaption(" " + capitalizeFirst(v)); },
         [](const std::string& v) { return capitalizeFirst(v); }});
    e.push_back({"verbs_nouns", "learn10",
                 [](const ContentTables&) {
                     return WordList{"item", "fruit", "animal"};
                 },
                 [](QuestionEdit& q, const std::string& v) {
                     // Caption and voice grow together, "fruit" giving "tap_the_hidden_fruit", so
                     // each of the three values needs its own entry in voices.
                     q.appendCaption(" " + v).appendVoice("_" + v);
                 },
                 same});
    return e;
}

TEST(CaptionEdits, EveryLessonChangeGivesASentenceOfWholeWordsAndASpokenVoice) {
    // A copy, because the edits write straight into the entries and the shared tables are
    // constant.
    ContentTables t = tables();
    // Known words: those of every caption and voice text, before any edit.
    std::set<std::string> known;
    for (const auto& [category, entries] : t.ask) {
        for (const auto& [key, q] : entries) {
            for (const auto& w : wordsIn(q.caption)) known.insert(w);
        }
    }
    for (const auto& [voice, text] : t.voices) {
        for (const auto& w : wordsIn(text)) known.insert(w);
    }

    for (const auto& edit : lessonEdits()) {
        QuestionEntry& entry = t.question(edit.category, edit.key);
        const QuestionEntry original = entry;
        for (const auto& value : edit.values(t)) {
            SCOPED_TRACE(edit.category + "." + edit.key + " with " + value);
            // Starts again from the known words for each value, so a word allowed for one value
            // can't excuse a broken word under another.
            std::set<std::string> allowed = known;
            for (const auto& w : wordsIn(edit.inserted(value))) allowed.insert(w);

            QuestionEdit q(entry);
            edit.apply(q, value);
            // Catches a replacement whose search word is no longer in the caption: the edit would
            // then do nothing and the later checks would pass unnoticed.
            EXPECT_NE(entry.caption, original.caption) << "the edit found nothing to change";
            // Replacing letters inside a word would turn "This" into "Thare", which is neither a
            // known word nor one that the edit declares.
            for (const auto& w : wordsIn(entry.caption)) {
                EXPECT_TRUE(allowed.count(w))
                    << "broken word \"" << w << "\" in \"" << entry.caption << "\"";
            }
            // Two spaces in a row mean that the stored caption already ended in a space and the
            // edit added its own.
            EXPECT_EQ(entry.caption.find("  "), std::string::npos) << entry.caption;
            EXPECT_TRUE(t.voices.count(entry.voice)) << "no voice " << entry.voice;
            q.restore();
            // The next value starts from this same entry, so a failed restore would let the
            // changes pile up.
            EXPECT_EQ(entry, original);
        }
    }
}

TEST(CaptionEdits, ReadThroughExamples) {
    // A few edited captions spelled out, so a change of wording is seen here.
    ContentTables t = tables();
    struct Case {
        const char* category;
        const char* key;
        std::function<void(QuestionEdit&)> apply;
        // Holds caption and voice, so a case also fixes whether the voice should change: "longer"
        // to "shorter" changes both, "piece" to "pieces" the caption alone.
        QuestionEntry want;
    };
    const std::vector<Case> cases = {
        {"body_parts",
         "learn3",
         [](QuestionEdit& q) { q.replaceWord("is", "are", true).appendCaption(" arms ?"); },
         {"Where are the arms ?", "where_are_the"}},
        {"body_parts",
         "learn5",
         [](QuestionEdit& q) { q.appendCaption(" nose ?"); },
         {"Look! Where is the nose ?", "look_where_is_the"}},
        {"counting",
         "learn6",
         [](QuestionEdit& q) { q.replaceCount("7"); },
         {"Put 7 fruits into the basket", "put"}},
        {"counting",
         "learn7",
         [](QuestionEdit& q) { q.appendCaption("Grapes"); },
         {"Find and count: Grapes", "find_and_count"}},
        {"positions_size",
         "learn23",
         [](QuestionEdit& q) { q.replaceWord("longer", "shorter", true); },
         {"Drag the shorter bar into the box", "drag_the_shorter_bar_into_the_box"}},
        {"puzzles",
         "learn3",
         [](QuestionEdit& q) { q.replaceWord("piece", "pieces", false); },
         {"Tap the missing pieces", "tap_the_missing_piece"}},
        {"verbs_nouns",
         "learn10",
         [](QuestionEdit& q) { q.appendCaption(" fruit").appendVoice("_fruit"); },
         {"Tap the hidden fruit", "tap_the_hidden_fruit"}},
        {"shapes_colors",
         "learn13",
         [](QuestionEdit& q) { q.appendCaption(" circles that are the color red"); },
         {"Pop the circles that are the color red", "pop_the"}},
    };
    for (const auto& c : cases) {
        QuestionEntry& entry = t.question(c.category, c.key);
        QuestionEdit q(entry);
        c.apply(q);
        EXPECT_EQ(entry, c.want) << c.category << "." << c.key;
        q.restore();
    }
}

TEST(ContentTables, FruitsBeginWithDifferentLetters) {
    // The "X is for" fruit lesson takes X from one fruit and shows two others:
    // with distinct first letters only one picture can begin with X.
    std::set<char> first;
    // insert() reports false when the letter was already taken by an earlier fruit.
    for (const auto& w : tables().fruit) EXPECT_TRUE(first.insert(w[0]).second) << w;
}

// --- the asset pack ----------------------------------------------------------

TEST(ContentAssets, EveryRowHasItsPictureAndSoundInThePack) {
    const std::filesystem::path pack = LUMEKO_ASSET_DIR;
    // The pack's own content.json serves as the sign that a pack was built; without it the test is
    // skipped, not failed.
    if (!std::filesystem::exists(pack / "content.json")) {
        GTEST_SKIP() << "no asset pack at " << pack << " (build the lumeko_assets target)";
    }
    // The app reads the pack's copy: it must be the file of the source tree.
    EXPECT_TRUE(readText((pack / "content.json").string()) == readText(kContentFile))
        << "the pack holds an old copy of assets/content.json";
    const auto& t = tables();
    // Sets, because the same word can stand in several lists; each file is then checked and
    // reported once, in sorted order.
    std::set<std::string> pictures, sounds;
    auto words = [&](const WordList& list) {
        for (const auto& w : list) {
            pictures.insert("vocabulary/" + w + ".png");
            sounds.insert("vocabulary/" + w);
        }
    };
    for (const auto& [letter, list] : t.vocabulary) words(list);
    words(t.fruit);
    words(t.animal);
    words(t.item);
    for (const auto& group : t.ghephinh) words(group);
    // Each such word needs two further pictures, for example "apple1.png" and "apple2.png", but no
    // further sound.
    for (const auto& w : t.pictureVariants) {
        pictures.insert("vocabulary/" + w + "1.png");
        pictures.insert("vocabulary/" + w + "2.png");
    }
    // Verb pictures and verb sounds lie under different folders: "verbs/" and "vocabulary/verb/".
    for (const auto& v : t.verbs) {
        pictures.insert("verbs/" + v + ".png");
        sounds.insert("vocabulary/verb/" + v);
    }
    // Just the cry is added here. The pictures are already covered, since these animals also
    // belong to the animal list.
    for (const auto& a : t.animal1) sounds.insert("sound_animal/" + a);
    for (const auto& c : t.color) {
        pictures.insert("color/" + c.name + ".png");
        sounds.insert("color/" + c.name);
    }
    for (const auto& s : t.shape) {
        // Three numbered pictures for each shape, and below them a sound for the singular and one
        // for the plural, such as "circle" and "circles".
        for (const char* k : {"1", "2", "3"}) pictures.insert("shape/" + s + k + ".png");
        sounds.insert("shape/" + s);
        sounds.insert("shape/" + s + "s");
    }
    for (const WordList* list : {&t.letter, &t.number}) {
        // Comparing addresses tells which of the two lists is being walked.
        const std::string folder = list == &t.letter ? "letter/" : "number/";
        for (const auto& n : *list) {
            pictures.insert(folder + n + ".png");
            sounds.insert(folder + n);
        }
    }
    // The close-ups themselves need a picture but no sound, unlike their parts below.
    for (const auto& name : t.body) pictures.insert("play/" + name + ".png");
    for (const auto& [name, parts] : t.body1) {
        for (const auto& part : parts) {
            pictures.insert("play/" + part + ".png");
            sounds.insert("body/" + part);
        }
    }
    for (const auto& w : t.bodyPlurals) {
        pictures.insert("play/" + w + ".png");
        sounds.insert("body/" + w);
    }
    for (const auto& [voice, text] : t.voices) sounds.insert("title/" + voice);

    std::vector<std::string> missing;
    for (const auto& p : pictures) {
        if (!std::filesystem::exists(pack / "image" / p)) missing.push_back("image/" + p);
    }
    for (const auto& s : sounds) {
        for (const char* kind : {"audio/common/", "audio/winphone/"}) {
            // Position 6 is the first letter after "audio/": 'c' for the common folder, which
            // takes .mp3, and 'w' for the other, which takes .ogg. Each sound must exist in both.
            // Renaming a folder or adding a third would break this choice.
            const std::string file = kind + s + (kind[6] == 'c' ? ".mp3" : ".ogg");
            if (!std::filesystem::exists(pack / file)) missing.push_back(file);
        }
    }
    std::string list;
    // Names at most 20 files to keep the message readable; the count in front of the list is still
    // the full number.
    for (std::size_t i = 0; i < missing.size() && i < 20; ++i) list += "\n  " + missing[i];
    EXPECT_TRUE(missing.empty()) << missing.size() << " files missing from the pack:" << list;
}

// --- broken files ------------------------------------------------------------

TEST(ContentTablesLoad, BrokenFilesNameTheFaultyField) {
    const nlohmann::json good = nlohmann::json::parse(readText(kContentFile));
    // breakIt damages one place in a valid document, and mentions is a piece of text that the
    // error message must contain.
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> breakIt;
        const char* mentions;
    };
    const std::vector<Case> cases = {
        {"no colours", [](nlohmann::json& j) { j.erase("color"); }, "color"},
        {"colour row without components",
         [](nlohmann::json& j) { j["color"][2] = nlohmann::json::array({"yellow"}); }, "color[2]"},
        {"component above 1", [](nlohmann::json& j) { j["color"][3][1][0] = 255; }, "0..1"},
        {"component not a number", [](nlohmann::json& j) { j["color"][0][1][1] = "x"; },
         "color[0]"},
        {"empty fruit list", [](nlohmann::json& j) { j["fruit"] = nlohmann::json::array(); },
         "fruit"},
        {"word not a string", [](nlohmann::json& j) { j["animal"][1] = 3; }, "animal[1]"},
        {"letter without words", [](nlohmann::json& j) { j["vocabulary"].erase("q"); }, "\"q\""},
        {"two word groups", [](nlohmann::json& j) { j["ghephinh"].erase(2); }, "ghephinh"},
        {"close-up without parts", [](nlohmann::json& j) { j["body1"].erase("arm"); }, "\"arm\""},
        {"question without voice",
         [](nlohmann::json& j) {
             // An entry is a pair of caption and voice; this one keeps the caption alone.
             j["ask"]["letters"]["learn1"] = nlohmann::json::array({"Tap the letter"});
         },
         "ask.letters.learn1"},
        {"empty voice name", [](nlohmann::json& j) { j["ask"]["memory"]["learn1"][1] = ""; },
         "ask.memory.learn1"},
        {"not an object", [](nlohmann::json& j) { j = nlohmann::json::array(); }, "top level"},
    };
    for (const auto& c : cases) {
        // A new copy for each case, so one fault can't hide behind the fault of an earlier case.
        nlohmann::json broken = good;
        c.breakIt(broken);
        try {
            ContentTables::parse(broken.dump(), "test.json");
            // Not fatal, so the remaining cases still run after one was wrongly accepted.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ContentError& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find("test.json"), std::string::npos) << c.what << ": " << msg;
            EXPECT_NE(msg.find(c.mentions), std::string::npos) << c.what << ": " << msg;
        }
    }
    // Text cut off in the middle must be reported as the loader's error too, not as the JSON
    // library's.
    EXPECT_THROW(ContentTables::parse("{\"color\": [", "test.json"), ContentError);
    // The undamaged document passes after the same dump, which shows that the errors above come
    // from the damage and not from writing the JSON out again.
    EXPECT_NO_THROW(ContentTables::parse(good.dump()));
}

TEST(ContentTablesLoad, MissingFileNamesThePath) {
    try {
        // The argument is the pack folder; the loader adds "/content.json" itself, and the message
        // must show the joined path.
        ContentTables::loadFromPack("/nonexistent/pack");
        ADD_FAILURE() << "accepted a missing file";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/pack/content.json"), std::string::npos)
            << e.what();
    }
}

}  // namespace
