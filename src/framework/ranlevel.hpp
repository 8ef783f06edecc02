#pragma once
// The lesson chooser: per category the ordered rows {lesson number, scenery
// group `mau`}, and a shuffle bag over the chosen category's rows, so the
// lessons come in a random order, each once per pass, never the same lesson
// twice in a row (also across the end of a pass and across categories).
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lumeko {

struct Global;

struct LessonRow {
    int lesson = 0;  // names the scene "script.<category>.learn<lesson>"
    int mau = 0;     // scenery group: equal values share a background
    bool operator==(const LessonRow&) const = default;
};

class Ranlevel {
  public:
    explicit Ranlevel(Global& global);

    // The fixed lesson table, by category key, rows in the table's order.
    static const std::map<std::string, std::vector<LessonRow>>& lessonTable();

    // Which rows of the table this build can play (the app asks the scene
    // manager). Rows it has no lesson for are left out of the bag, so a lesson
    // that is not there is never drawn; a category with none of its lessons
    // keeps its whole list (the chooser then opens the empty lesson). Unset:
    // every row.
    using Availability = std::function<bool(const std::string& category, int lesson)>;
    void setAvailability(Availability available) { available_ = std::move(available); }

    // Chooses a category: a fresh pass over its rows, and `levelpath` of
    // global. The current row stays, so the first draw avoids the lesson
    // played last, whatever its category.
    void oneasy(const std::string& category);
    // Draws the next lesson.
    void loadnextlevel();
    // Chooses `category` with `lesson` as the one on screen, as if the bag had
    // drawn it: the lesson a page turn leaves is then never drawn again as
    // its own next. False (and the category chosen, nothing drawn) when the
    // category's table does not list the lesson.
    bool enter(const std::string& category, int lesson);
    int getnextlevel() const { return next_.lesson; }
    int getnextmau() const { return next_.mau; }
    int getcurlevel() const { return current_.lesson; }
    int getcurmau() const { return current_.mau; }

    const std::string& category() const { return category_; }
    // The rows not yet drawn in this pass.
    const std::vector<LessonRow>& pool() const { return pool_; }

  private:
    void refill();

    Global& global_;
    Availability available_;
    std::string category_;
    std::vector<LessonRow> list_;
    std::vector<LessonRow> pool_;
    LessonRow current_;
    LessonRow next_;
};

}  // namespace lumeko
