/*
 * Turns the content JSON into checked tables, answers lookups in them, and edits question texts
 * for a while. Loading goes from a pack folder to a file to parse(), where a Reader checks each
 * value as it copies it and the first fault ends the load with an exception, so a caller gets a
 * complete set of tables or none. The question entries are the shared state: QuestionEdit keeps a
 * pointer to one and a copy of its old text, changes the entry in place through the replace
 * functions, and must be restored while the tables still exist.
 */
#include "framework/content.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

namespace lumeko {

namespace {

using nlohmann::json;

// Builds the messages of a broken file: "<origin>: <where>: <what>".
struct Reader {
    // A view, not a copy: the text it names must outlive the Reader, as parse()'s own argument
    // does.
    std::string_view origin;

    // Never returns, so the code after a failed check can rely on what was checked. An empty third
    // fruit gives "content.json: fruit[2]: empty string".
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw ContentError(std::string(origin) + ": " + where + ": " + what);
    }

    const json& field(const json& doc, const char* key) const {
        auto it = doc.find(key);
        if (it == doc.end()) fail(key, "missing");
        return *it;
    }

    std::string text(const json& v, const std::string& where) const {
        if (!v.is_string()) fail(where, "expected a string");
        std::string s = v.get<std::string>();
        if (s.empty()) fail(where, "empty string");
        return s;
    }

    // Refuses an empty list too, so a table read through here has at least one word. The index is
    // added to `where` so that the message points at the exact entry.
    WordList words(const json& v, const std::string& where) const {
        if (!v.is_array()) fail(where, "expected a list of words");
        if (v.empty()) fail(where, "empty list");
        WordList out;
        out.reserve(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            out.push_back(text(v[i], where + "[" + std::to_string(i) + "]"));
        }
        return out;
    }

    // An object without keys passes; a key with an empty list does not.
    std::map<std::string, WordList> wordTable(const json& v, const std::string& where) const {
        if (!v.is_object()) fail(where, "expected an object of word lists");
        std::map<std::string, WordList> out;
        for (const auto& [key, list] : v.items()) out[key] = words(list, where + "." + key);
        return out;
    }

    std::map<std::string, std::string> textTable(const json& v, const std::string& where) const {
        if (!v.is_object()) fail(where, "expected an object of texts");
        std::map<std::string, std::string> out;
        for (const auto& [key, value] : v.items()) out[key] = text(value, where + "." + key);
        return out;
    }

    std::vector<ColorRow> colors(const json& v) const {
        if (!v.is_array() || v.empty()) fail("color", "expected a non-empty list of rows");
        std::vector<ColorRow> out;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const std::string where = "color[" + std::to_string(i) + "]";
            const json& row = v[i];
            // The order of the tests matters: row[1] may be read only once the row is known to be
            // a list of two, because indexing a const json value past its end is undefined.
            if (!row.is_array() || row.size() != 2 || !row[1].is_array() || row[1].size() != 3) {
                fail(where, "expected [name, [r, g, b]]");
            }
            ColorRow c;
            c.name = text(row[0], where);
            for (std::size_t k = 0; k < 3; ++k) {
                if (!row[1][k].is_number()) fail(where, "colour component is not a number");
                double x = row[1][k].get<double>();
                // The bounds are inclusive, so 255 / 255 = 1.0 passes, while a component left as
                // 255 is refused.
                if (!(x >= 0.0 && x <= 1.0)) fail(where, "colour component outside 0..1");
                c.rgb[k] = x;
            }
            out.push_back(std::move(c));
        }
        return out;
    }

    // A category enters the result with its first entry, so an empty one leaves no trace and a
    // lookup in it fails like one in an unknown category.
    std::map<std::string, std::map<std::string, QuestionEntry>> questions(const json& v) const {
        if (!v.is_object()) fail("ask", "expected an object of categories");
        std::map<std::string, std::map<std::string, QuestionEntry>> out;
        for (const auto& [category, entries] : v.items()) {
            if (!entries.is_object()) fail("ask." + category, "expected an object of entries");
            for (const auto& [key, pair] : entries.items()) {
                const std::string where = "ask." + category + "." + key;
                if (!pair.is_array() || pair.size() != 2) fail(where, "expected [caption, voice]");
                out[category][key] = QuestionEntry{text(pair[0], where), text(pair[1], where)};
            }
        }
        return out;
    }
};

bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool contains(const WordList& list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

}  // namespace

ContentTables ContentTables::parse(std::string_view jsonText, std::string_view origin) {
    const Reader r{origin};
    json doc;
    try {
        doc = json::parse(jsonText);
    } catch (const json::parse_error& e) {
        // Rethrown as ContentError, so that callers meet one exception type for bad syntax and bad
        // content alike.
        r.fail("JSON", e.what());
    }
    // Without this test a list at the top level would be reported as a missing "color".
    if (!doc.is_object()) r.fail("top level", "expected an object");

    ContentTables t;
    t.color = r.colors(r.field(doc, "color"));
    t.shape = r.words(r.field(doc, "shape"), "shape");
    t.letter = r.words(r.field(doc, "letter"), "letter");
    t.number = r.words(r.field(doc, "number"), "number");
    t.vocabulary = r.wordTable(r.field(doc, "vocabulary"), "vocabulary");
    // Ties the two tables together: wordsOf() gives a non-empty list for each entry of `letter`.
    // Further keys in `vocabulary` are accepted.
    for (const auto& l : t.letter) {
        if (!t.vocabulary.count(l)) r.fail("vocabulary", "no words for the letter \"" + l + "\"");
    }
    t.fruit = r.words(r.field(doc, "fruit"), "fruit");
    t.animal = r.words(r.field(doc, "animal"), "animal");
    t.animal1 = r.words(r.field(doc, "animal1"), "animal1");
    t.item = r.words(r.field(doc, "item"), "item");
    t.verbs = r.words(r.field(doc, "verbs"), "verbs");

    const json& groups = r.field(doc, "ghephinh");
    // The position in this list is the group's meaning, so the count must be exact and the order
    // kept.
    if (!groups.is_array() || groups.size() != 3) r.fail("ghephinh", "expected three lists");
    for (std::size_t i = 0; i < groups.size(); ++i) {
        t.ghephinh.push_back(r.words(groups[i], "ghephinh[" + std::to_string(i) + "]"));
    }

    t.body = r.words(r.field(doc, "body"), "body");
    t.body1 = r.wordTable(r.field(doc, "body1"), "body1");
    // The same tie as between letters and vocabulary: each close-up must have its parts.
    for (const auto& name : t.body) {
        if (!t.body1.count(name)) r.fail("body1", "no parts for the close-up \"" + name + "\"");
    }
    t.ask = r.questions(r.field(doc, "ask"));

    // The optional tables are tested with contains() first, since indexing a non-const json object
    // with an absent key would insert a null. A word list that is present must still have words;
    // to have none, leave the key out.
    if (doc.contains("bodyPlurals")) t.bodyPlurals = r.words(doc["bodyPlurals"], "bodyPlurals");
    if (doc.contains("pictureVariants")) {
        t.pictureVariants = r.words(doc["pictureVariants"], "pictureVariants");
    }
    if (doc.contains("spellings")) t.spellings = r.textTable(doc["spellings"], "spellings");
    if (doc.contains("voices")) t.voices = r.textTable(doc["voices"], "voices");
    return t;
}

ContentTables ContentTables::loadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // The path becomes the origin, so messages about the content name the file.
    return parse(text.str(), file.string());
}

ContentTables ContentTables::loadFromPack(const std::filesystem::path& packDir) {
    return loadFile(packDir / "content.json");
}

const QuestionEntry& ContentTables::question(std::string_view category,
                                             std::string_view key) const {
    auto cat = ask.find(std::string(category));
    if (cat != ask.end()) {
        auto it = cat->second.find(std::string(key));
        if (it != cat->second.end()) return it->second;
    }
    throw ContentError("no question entry " + std::string(category) + "." + std::string(key));
}

QuestionEntry& ContentTables::question(std::string_view category, std::string_view key) {
    // as_const picks the const overload; without it this function would call itself forever.
    // Casting the const away is allowed because the tables are not const here.
    return const_cast<QuestionEntry&>(std::as_const(*this).question(category, key));
}

bool ContentTables::hasQuestion(std::string_view category, std::string_view key) const {
    auto cat = ask.find(std::string(category));
    return cat != ask.end() && cat->second.count(std::string(key)) > 0;
}

const WordList& ContentTables::wordsOf(std::string_view letter) const {
    // Static, so the reference returned for an unknown letter stays valid after the call.
    static const WordList none;
    auto it = vocabulary.find(std::string(letter));
    return it == vocabulary.end() ? none : it->second;
}

bool ContentTables::hasCry(std::string_view animalWord) const {
    return contains(animal1, animalWord);
}

bool ContentTables::hasPictureVariants(std::string_view word) const {
    // The word is put into its right spelling first, so `pictureVariants` has to list the right
    // spellings, not the old ones.
    return contains(pictureVariants, canonicalWord(word));
}

// One step only: the result is not looked up again, so each old spelling must map straight to the
// final one.
std::string ContentTables::canonicalWord(std::string_view word) const {
    auto it = spellings.find(std::string(word));
    return it == spellings.end() ? std::string(word) : it->second;
}

// --- caption edits -------------------------------------------------------------

std::string replaceWholeWord(std::string_view text, std::string_view from, std::string_view to) {
    // An empty `from` would match without moving `i` forward, and the loop would not end.
    if (from.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // Looks back at the original text, not at `out`, so a replacement just written never
        // affects the next match and is not searched itself.
        const bool startsWord = i == 0 || !isWordChar(text[i - 1]);
        const std::size_t end = i + from.size();
        // compare() shortens the range at the end of the text, so a cut-off match fails before
        // text[end] is read. With "where_is_the" and "is" to "are", i = 6 and end = 8 both border
        // on underscores, which gives "where_are_the".
        if (startsWord && text.compare(i, from.size(), from) == 0 &&
            (end == text.size() || !isWordChar(text[end]))) {
            out += to;
            i = end;
        } else {
            out += text[i];
            ++i;
        }
    }
    return out;
}

std::string replaceCountPlaceholder(std::string_view text, std::string_view value) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // Needs five characters from `i` on. In "Put ..2.. in" the dot at 4 has the "2" at 6, so 4
        // to 8 are replaced and copying goes on at 9.
        if (text[i] == '.' && i + 4 < text.size() && text[i + 2] == '2') {
            out += value;
            i += 5;
        } else {
            out += text[i];
            ++i;
        }
    }
    return out;
}

std::string capitalizeFirst(std::string_view word) {
    std::string out(word);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z')
        out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

// The source loses its pointer, so only one of the two objects can write the entry back.
QuestionEdit::QuestionEdit(QuestionEdit&& other) noexcept
    : entry_(std::exchange(other.entry_, nullptr)), saved_(std::move(other.saved_)) {}

QuestionEdit& QuestionEdit::operator=(QuestionEdit&& other) noexcept {
    // Moving an edit onto itself must not reach restore(), which would end it.
    if (this != &other) {
        restore();
        entry_ = std::exchange(other.entry_, nullptr);
        saved_ = std::move(other.saved_);
    }
    return *this;
}

void QuestionEdit::begin(QuestionEntry& entry) {
    // Must come before the copy: when the same entry is begun again, `saved_` would otherwise take
    // the edited text as the original.
    restore();
    // Keeps a pointer into the caller's tables, so the entry must stay in place until restore().
    entry_ = &entry;
    saved_ = entry;
}

// Without an open edit this and the other changes do nothing, and they return the edit itself so
// that calls can be chained.
QuestionEdit& QuestionEdit::appendCaption(std::string_view text) {
    if (entry_) entry_->caption += text;
    return *this;
}

QuestionEdit& QuestionEdit::appendVoice(std::string_view text) {
    if (entry_) entry_->voice += text;
    return *this;
}

QuestionEdit& QuestionEdit::replaceWord(std::string_view from, std::string_view to, bool inVoice) {
    if (entry_) {
        entry_->caption = replaceWholeWord(entry_->caption, from, to);
        if (inVoice) entry_->voice = replaceWholeWord(entry_->voice, from, to);
    }
    return *this;
}

// Changes the caption only; the voice is a file name and keeps its text.
QuestionEdit& QuestionEdit::replaceCount(std::string_view value) {
    if (entry_) entry_->caption = replaceCountPlaceholder(entry_->caption, value);
    return *this;
}

void QuestionEdit::restore() {
    if (!entry_) return;
    *entry_ = saved_;
    // Marks the edit as closed, so a second restore() cannot overwrite later changes to the entry.
    // `saved_` keeps its text and saved() still returns it.
    entry_ = nullptr;
}

}  // namespace lumeko
