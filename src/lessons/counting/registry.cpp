// Scene name -> family and parameters for the counting lessons.
#include "lessons/counting/animal_parade.hpp"
#include "lessons/counting/blooming_pots.hpp"
#include "lessons/counting/box_fruit_count.hpp"
#include "lessons/counting/countdown_cards.hpp"
#include "lessons/counting/find_all_kind.hpp"
#include "lessons/counting/fruits_into_box.hpp"
#include "lessons/counting/gift_box_countdown.hpp"
#include "lessons/counting/missing_numbers.hpp"
#include "lessons/counting/table.hpp"
#include "lessons/counting/tree_basket.hpp"
#include "lessons/counting/watering_pots.hpp"
#include "lessons/counting/which_basket.hpp"

namespace lumeko::lessons::counting {

// The key is the lesson number, and the rows are not in numeric order. Lessons 6 and 41 share one
// family, told apart by everyFruit: false asks for a given number out of ten fruits, true has the
// child count each fruit shown. CountdownCards is listed here with unlisted false; addUnlisted
// registers its other form.
LessonTable table() {
    return {"counting",
            {
                {1, family<CountdownCards>(CountdownCardsParams{.unlisted = false})},
                {2, family<GiftBoxCountdown>()},
                {6, family<TreeBasket>(TreeBasketParams{.everyFruit = false})},
                {41, family<TreeBasket>(TreeBasketParams{.everyFruit = true})},
                {40, family<FruitsIntoBox>()},
                {5, family<BoxFruitCount>()},
                {8, family<BloomingPots>()},
                {44, family<WateringPots>()},
                {63, family<AnimalParade>()},
                {3, family<MissingNumbers>()},
                {4, family<WhichBasket>()},
                {7, family<FindAllKind>()},
            }};
}

// Without a row in the table, this scene has to bring its own category and number, so the factory
// fills in LessonInfo itself. Each call builds a new scene, and the scene opens only under the
// exact name given here.
void addUnlisted(LessonRegistry& registry) {
    registry.addScene("script.counting.learn9a", [](App& app) -> std::unique_ptr<lk::Scene> {
        return std::make_unique<CountdownCards>(app,
                                                LessonInfo{.category = "counting", .number = 9},
                                                CountdownCardsParams{.unlisted = true});
    });
}

}  // namespace lumeko::lessons::counting
