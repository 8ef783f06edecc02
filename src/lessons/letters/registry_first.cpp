// Rows of the letters lessons: the first group of families.
#include "lessons/common/hiding.hpp"
#include "lessons/common/rising_items.hpp"
#include "lessons/common/tap_pair.hpp"
#include "lessons/letters/alphabet_board.hpp"
#include "lessons/letters/is_for_stands.hpp"
#include "lessons/letters/kit.hpp"
#include "lessons/letters/letter_writing.hpp"
#include "lessons/letters/single_letter.hpp"
#include "lessons/letters/table.hpp"

namespace lumeko::lessons::letters {

namespace {

// Two neighbours in the run of consonants, the earlier one on the left, at
// (280, 260) and (630, 260).
std::vector<common::TapPairItem> consonantPair(App& app, Global& g) {
    // A neighbour is needed, so the run must hold at least two consonants. With 20 of them k goes
    // no higher than 18, and run[k + 1] is then the last one.
    const auto run = consonants(g);
    const std::size_t k = std::size_t(g.random.range(0, int(run.size()) - 2));
    std::vector<common::TapPairItem> out;
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string& name = run[k + i];
        auto pic = letterPicture(app, name);
        pic->x = 350.0 * double(i + 1) - 70;
        pic->y = 260;
        out.push_back({.pic = pic, .name = name, .voice = "letter/" + name});
    }
    return out;
}

}  // namespace

// Appends to the rows already in the table. Numbers need not follow one another, but none here is
// used again in addSecondShare(), and a new row should keep it so.
void addFirstShare(LessonTable& table) {
    using Source = IsForParams::Source;
    auto& rows = table.lessons;
    rows.push_back({1, family<SingleLetter>()});
    // consonantPair is handed over uncalled, so filling the table draws no letters; the pair is
    // drawn when the function is run with an App and a Global.
    rows.push_back({2, family<common::TapPair>(common::TapPairParams{
                           .build = consonantPair,
                           .riseAfterPulseTime = true,
                           .fireworksWhenSaid = true,
                       })});
    using Rising = common::RisingItemsParams;
    rows.push_back({3, family<common::RisingItems>(Rising{.carries = Rising::Carries::Letter})});
    // Same family and letters as row 3; only the drops flag differs.
    rows.push_back({4, family<common::RisingItems>(
                           Rising{.carries = Rising::Carries::Letter, .drops = true})});
    // Rows 5 to 7 are one family and differ only in the source of their words.
    rows.push_back({5, family<IsForStands>(IsForParams{.source = Source::Alphabet})});
    rows.push_back({6, family<IsForStands>(IsForParams{.source = Source::Fruit})});
    rows.push_back({7, family<IsForStands>(IsForParams{.source = Source::Animal})});
    rows.push_back({8, family<AlphabetBoard>()});
    rows.push_back({31, family<common::Hiding>(common::HidingParams{
                            .kind = common::Hiding::Kind::Letters, .pool = consonants})});
    rows.push_back({43, family<LetterWriting>()});
}

}  // namespace lumeko::lessons::letters
