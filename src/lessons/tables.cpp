/*
 * Collects the lesson tables of the categories into one registry and returns it by value. A new
 * category needs its table header included and its own add call here.
 */
#include "lessons/tables.hpp"

#include "lessons/body_parts/table.hpp"
#include "lessons/counting/table.hpp"
#include "lessons/letters/table.hpp"
#include "lessons/memory/table.hpp"
#include "lessons/numbers/table.hpp"
#include "lessons/positions_size/table.hpp"
#include "lessons/puzzles/table.hpp"
#include "lessons/shapes_colors/table.hpp"
#include "lessons/verbs_nouns/table.hpp"

namespace lumeko::lessons {

LessonRegistry allTables() {
    LessonRegistry r;
    r.add(shapes_colors::table());
    r.add(letters::table());
    r.add(verbs_nouns::table());
    r.add(numbers::table());
    r.add(counting::table());
    // Takes the registry itself, because these scenes have no row in the counting table.
    counting::addUnlisted(r);
    r.add(positions_size::table());
    r.add(memory::table());
    r.add(puzzles::table());
    r.add(body_parts::table());
    return r;
}

}  // namespace lumeko::lessons
