#pragma once
// The app's vocabulary: colours, shapes, letters, numbers, word lists, body
// parts and the question of every lesson. The rows live in one data file,
// "content.json" (assets/content.json in the source tree, copied to the top of
// the asset pack), which the app reads at start-up and the asset generator
// reads to expand the manifest and to know what every voice says.
//
// Shape of content.json (one object; every key below is required unless
// marked optional):
//
//   "color":      [[name, [r, g, b]], ...]   nine rows, white first; components
//                                            are fractions 0..1 (value / 255)
//   "shape":      [name, ...]                eight names, in teaching order
//   "letter":     ["a", ..., "z"]
//   "number":     ["0", ..., "10"]           strings: they are file names
//   "vocabulary": {letter: [word, ...]}      a list for every entry of "letter"
//   "fruit", "animal", "item":  [word, ...]
//   "animal1":    [word, ...]                the animals that have a cry
//   "verbs":      [verb, ...]
//   "ghephinh":   [[word, ...], [word, ...], [word, ...]]
//                                            group k pairs with the verbs and
//                                            nouns question learn(11 + k):
//                                            1 fruit, 2 animals, 3 items
//   "body":       [close-up name, ...]       "head" first
//   "body1":      {close-up name: [part, ...]}  in the order of the close-up's
//                                            fixed places
//   "ask":        {category: {"learn<N>": [caption, voice name]}}
//   optional:
//   "bodyPlurals":     [word, ...]   plural part words that have their own
//                                    overlay "play/<w>.png" and word "body/<w>"
//   "pictureVariants": [word, ...]   words that also have "vocabulary/<w>1.png"
//                                    and "vocabulary/<w>2.png"
//   "spellings":       {written: right}  old spellings of words, mapped to the
//                                    spelling the files use
//   "voices":          {voice name: spoken text}  every voice "title/<name>"
//                                    that the questions play, including the
//                                    forms that lessons switch to while they run
//                                    ("where_are_the", "tap_the_hidden_fruit",
//                                    "drag_the_shorter_bar_into_the_box"). This is
//                                    what a voice says: a caption is not always
//                                    spoken as written (counting learn6 marks its
//                                    number with "..2.." and its voice "put" says
//                                    only "Put"; the number and "title/
//                                    fruits_into_basket" follow).
//
// Naming: a word is the file name of its picture and its sound. Pictures:
// "vocabulary/<w>.png" (vocabulary, fruit, animal, item, ghephinh),
// "verbs/<v>.png", "color/<c>.png", "shape/<s>{1,2,3}.png", "letter/<l>.png",
// "number/<n>.png", "play/<close-up>.png", "play/<part>.png". Sounds (under the
// sound folder, with its file type): "vocabulary/<w>", "vocabulary/verb/<v>",
// "sound_animal/<animal1 word>", "color/<c>", "shape/<s>" (and "shape/<s>s"),
// "letter/<l>", "number/<n>", "body/<part>", "title/<voice name>".
#include <array>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lumeko {

// A broken or incomplete content file. The message names the file and the
// field at fault.
class ContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ColorRow {
    std::string name;
    std::array<double, 3> rgb{};  // components 0..1
};

// A question: the caption the question bar shows and the voice "title/<voice>".
struct QuestionEntry {
    std::string caption;
    std::string voice;

    bool operator==(const QuestionEntry&) const = default;
};

using WordList = std::vector<std::string>;

struct ContentTables {
    std::vector<ColorRow> color;
    WordList shape;
    WordList letter;
    WordList number;
    std::map<std::string, WordList> vocabulary;
    WordList fruit;
    WordList animal;
    WordList animal1;
    WordList item;
    WordList verbs;
    std::vector<WordList> ghephinh;
    WordList body;
    std::map<std::string, WordList> body1;
    std::map<std::string, std::map<std::string, QuestionEntry>> ask;

    WordList bodyPlurals;
    WordList pictureVariants;
    std::map<std::string, std::string> spellings;
    std::map<std::string, std::string> voices;

    // Throw ContentError on malformed JSON, a missing or mistyped table, an
    // empty list, a colour component outside 0..1 or a letter without words.
    // `origin` names the source in messages.
    static ContentTables parse(std::string_view jsonText, std::string_view origin = "content.json");
    static ContentTables loadFile(const std::filesystem::path& file);
    // The file "content.json" at the top of an asset pack folder.
    static ContentTables loadFromPack(const std::filesystem::path& packDir);

    // The entry of a lesson; ContentError when the table has none, so that a
    // wrong key is found at once instead of showing an empty caption.
    QuestionEntry& question(std::string_view category, std::string_view key);
    const QuestionEntry& question(std::string_view category, std::string_view key) const;
    bool hasQuestion(std::string_view category, std::string_view key) const;

    // The words of one letter (empty for a letter the table does not know).
    const WordList& wordsOf(std::string_view letter) const;
    bool hasCry(std::string_view animalWord) const;
    bool hasPictureVariants(std::string_view word) const;
    // The spelling that names the word's files ("shose" -> "shoes"); other
    // words come back unchanged.
    std::string canonicalWord(std::string_view word) const;
};

// --- caption edits -------------------------------------------------------------

// Replaces every whole-word occurrence of `from` with `to`. A word is a run of
// ASCII letters and digits, so "is" in "This" or "island" is left alone, and in
// a voice name the underscores separate words ("where_is_the").
std::string replaceWholeWord(std::string_view text, std::string_view from, std::string_view to);

// Replaces every run of five characters "." + any + "2" + any + any (the
// placeholder "..2.." of a counting caption) with `value`, left to right.
std::string replaceCountPlaceholder(std::string_view text, std::string_view value);

// "apple" -> "Apple"; non-letters and an empty text come back unchanged.
std::string capitalizeFirst(std::string_view word);

// One lesson's change to a shared question entry. The entry is saved when the
// edit begins and written back by restore(), which the lesson calls when it is
// hidden; restoring twice, or without an edit, does nothing. The edit does not
// restore on destruction: the lesson's hide is the one place where the entry
// goes back, and the tables may be gone by the time a lesson object dies.
class QuestionEdit {
  public:
    QuestionEdit() = default;
    explicit QuestionEdit(QuestionEntry& entry) { begin(entry); }
    QuestionEdit(const QuestionEdit&) = delete;
    QuestionEdit& operator=(const QuestionEdit&) = delete;
    QuestionEdit(QuestionEdit&& other) noexcept;
    QuestionEdit& operator=(QuestionEdit&& other) noexcept;
    ~QuestionEdit() = default;

    // Starts an edit of `entry`; an edit still open is restored first, so that
    // edits never pile up.
    void begin(QuestionEntry& entry);

    QuestionEdit& appendCaption(std::string_view text);
    QuestionEdit& appendVoice(std::string_view text);
    // Whole-word replacement in the caption and, when `inVoice`, in the voice.
    QuestionEdit& replaceWord(std::string_view from, std::string_view to, bool inVoice);
    QuestionEdit& replaceCount(std::string_view value);

    void restore();
    bool active() const { return entry_ != nullptr; }
    const QuestionEntry& saved() const { return saved_; }

  private:
    QuestionEntry* entry_ = nullptr;
    QuestionEntry saved_;
};

}  // namespace lumeko
