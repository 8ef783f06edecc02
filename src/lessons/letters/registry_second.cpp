// Rows of the letters lessons: the second group of families.
#include "lessons/letters/alphabet_tags.hpp"
#include "lessons/letters/ball_kick.hpp"
#include "lessons/letters/letter_bubble_box.hpp"
#include "lessons/letters/letter_sequence.hpp"
#include "lessons/letters/letter_train.hpp"
#include "lessons/letters/table.hpp"
#include "lessons/letters/think_bubble_pick.hpp"
#include "lessons/letters/whack_a_letter.hpp"

namespace lumeko::lessons::letters {

void addSecondShare(LessonTable& table) {
    table.lessons.push_back({24, family<LetterBubbleBox>()});
    table.lessons.push_back({26, family<WhackALetter>()});
    table.lessons.push_back({34, family<ThinkBubblePick>()});
    table.lessons.push_back({39, family<AlphabetTags>()});
    table.lessons.push_back({53, family<BallKick>()});
    table.lessons.push_back({58, family<LetterSequence>()});
    table.lessons.push_back({59, family<LetterTrain>()});
}

}  // namespace lumeko::lessons::letters
