/*
 * Draws lessons at random without replacement from a fixed table. oneasy copies a category's rows
 * into list_, cut down to the playable ones, and fills pool_, the bag, from it; loadnextlevel then
 * takes rows out of the bag, and enter marks one given row as taken. The availability filter is
 * read only when a category is chosen, so it has to be set before that. After a draw or a
 * successful enter, current_ and next_ hold the same row.
 */
#include "framework/ranlevel.hpp"

#include <algorithm>

#include "framework/global.hpp"
#include "platform/system/log.hpp"

namespace lumeko {

// Built on the first call and shared by later ones, so the returned reference stays valid. Lesson
// numbers are unique only inside a category: 23 is {23, 8} under numbers but {23, 3} under
// positions_size.
const std::map<std::string, std::vector<LessonRow>>& Ranlevel::lessonTable() {
    static const std::map<std::string, std::vector<LessonRow>> table = {
        {"body_parts",
         {{1, 1},
          {2, 3},
          {3, 1},
          {4, 1},
          {5, 2},
          {6, 2},
          {7, 2},
          {8, 2},
          {9, 1},
          {10, 2},
          {11, 3},
          {12, 3},
          {28, 1},
          {29, 1}}},
        {"counting",
         {{1, 1},
          {2, 1},
          {3, 2},
          {4, 2},
          {5, 1},
          {6, 2},
          {7, 3},
          {8, 8},
          {40, 1},
          {41, 9},
          {44, 11},
          {63, 1}}},
        {"letters",
         {{1, 1},
          {2, 1},
          {3, 2},
          {4, 3},
          {5, 2},
          {6, 2},
          {7, 2},
          {8, 3},
          {24, 1},
          {26, 5},
          {31, 6},
          {34, 7},
          {39, 1},
          {43, 10},
          {53, 1},
          {58, 2},
          {59, 1}}},
        {"memory", {{1, 1},  {2, 2},  {3, 3},  {4, 3},  {5, 2},  {6, 1},  {7, 1},
                    {8, 2},  {9, 3},  {10, 3}, {11, 2}, {12, 1}, {17, 1}, {18, 2},
                    {19, 3}, {20, 3}, {21, 3}, {22, 3}, {49, 1}, {50, 1}}},
        {"numbers",
         {{1, 1},
          {2, 2},
          {3, 3},
          {4, 1},
          {5, 2},
          {23, 8},
          {27, 5},
          {30, 9},
          {32, 6},
          {35, 7},
          {38, 1},
          {42, 10},
          {45, 1},
          {46, 1},
          {54, 1},
          {56, 2},
          {57, 2},
          {60, 1}}},
        {"positions_size",
         {{1, 1},  {2, 2},  {3, 3},  {4, 3},  {5, 2},  {6, 1},  {7, 2},  {8, 3},  {9, 3},
          {10, 2}, {11, 1}, {12, 2}, {13, 2}, {14, 3}, {15, 3}, {16, 2}, {17, 1}, {18, 2},
          {19, 1}, {20, 1}, {21, 4}, {22, 3}, {23, 3}, {24, 1}, {25, 1}, {26, 2}}},
        {"puzzles", {{1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 2}, {6, 1}, {7, 1}, {8, 2}}},
        {"shapes_colors", {{1, 1},  {2, 2},  {3, 3},  {4, 1},  {5, 2},  {6, 1},  {7, 2},  {8, 3},
                           {9, 2},  {10, 9}, {11, 3}, {12, 3}, {13, 3}, {14, 1}, {15, 3}, {16, 1},
                           {36, 8}, {37, 1}, {47, 1}, {51, 1}, {52, 1}, {55, 2}, {61, 1}}},
        {"verbs_nouns",
         {{1, 2},
          {2, 3},
          {3, 2},
          {6, 1},
          {7, 1},
          {8, 2},
          {9, 3},
          {10, 3},
          {12, 2},
          {13, 2},
          {14, 2},
          {15, 1},
          {16, 1},
          {17, 1},
          {18, 3},
          {33, 7},
          {48, 2},
          {62, 1}}},
    };
    return table;
}

Ranlevel::Ranlevel(Global& global) : global_(global) {}

void Ranlevel::oneasy(const std::string& category) {
    const auto& table = lessonTable();
    auto it = table.find(category);
    if (it == table.end()) {
        // Only the category chooser calls this, with its tiles' keys; keep
        // the chooser as it was rather than draw from nothing.
        lk::Log::error("ranlevel.oneasy: no category \"" + category + "\"");
        return;
    }
    category_ = category;
    list_ = it->second;
    if (available_) {
        std::vector<LessonRow> playable;
        for (const auto& row : list_) {
            if (available_(category, row.lesson)) playable.push_back(row);
        }
        if (playable.size() != list_.size()) {
            lk::Log::info("ranlevel.oneasy: " + std::to_string(list_.size() - playable.size()) +
                          " of the " + std::to_string(list_.size()) + " lessons of \"" + category +
                          "\" are not in this build");
        }
        // With nothing playable the full list stays, so list_ is not empty once a known category
        // is chosen.
        if (!playable.empty()) list_ = std::move(playable);
    }
    pool_ = list_;
    global_.levelpath = "script." + category + ".learn";
}

// Does nothing while rows remain. It runs before a draw, in case a passed-over row was the last
// one, and after it, so that pool() does not show an empty bag between passes.
void Ranlevel::refill() {
    if (pool_.empty()) pool_ = list_;
}

void Ranlevel::loadnextlevel() {
    if (list_.empty()) {
        lk::Log::error("ranlevel.loadnextlevel: no category chosen");
        return;
    }
    // A list whose every row is the current lesson could never give another
    // one; it does not occur in the table, but it must not hang the app.
    bool anyOther = false;
    // Compares lesson numbers alone, as the loop below does: after lesson 1 of one category,
    // lesson 1 of the next is passed over too.
    for (const auto& row : list_) anyOther = anyOther || row.lesson != current_.lesson;

    LessonRow candidate;
    // Say the bag holds only lesson 2 and lesson 2 was just played: it is drawn, removed and
    // refused, refill brings back the whole list, and the next round draws from that. Refused rows
    // leave the bag, so a different lesson turns up after one refill at most.
    for (;;) {
        refill();
        const int i = global_.random.range(0, int(pool_.size()) - 1);
        candidate = pool_[std::size_t(i)];
        pool_.erase(pool_.begin() + i);
        // A candidate equal to the lesson just played stays out of the bag
        // until the next refill.
        if (candidate.lesson != current_.lesson || !anyOther) break;
    }
    current_ = candidate;
    next_ = candidate;
    refill();
}

bool Ranlevel::enter(const std::string& category, int lesson) {
    oneasy(category);
    // oneasy leaves category_ alone for an unknown key, which is how that failure shows here.
    if (category_ != category) return false;
    auto row = std::find_if(list_.begin(), list_.end(),
                            [lesson](const LessonRow& r) { return r.lesson == lesson; });
    // list_ is already filtered, so a lesson that oneasy left out ends here too, with a full bag
    // and current_ unchanged.
    if (row == list_.end()) return false;
    current_ = *row;
    next_ = *row;
    // Keeps this pass from drawing the row again. A one-row list leaves the bag empty here, hence
    // the refill.
    pool_.erase(std::remove(pool_.begin(), pool_.end(), *row), pool_.end());
    refill();
    return true;
}

}  // namespace lumeko
