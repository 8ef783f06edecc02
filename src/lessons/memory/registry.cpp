// Scene name -> family and parameters for the memory lessons.
#include "lessons/memory/concentration.hpp"
#include "lessons/memory/cover_find.hpp"
#include "lessons/memory/framed_cards.hpp"
#include "lessons/memory/named_card.hpp"
#include "lessons/memory/pair_among_three.hpp"
#include "lessons/memory/put_back.hpp"
#include "lessons/memory/table.hpp"

namespace lumeko::lessons::memory {

namespace {

using C = Content;

// The cards of the first lessons: the shape outlines' fill pictures, and
// vocabulary letters after the first never "z".
CardLook row3(Content c, double picture, double twoDigit = 0) {
    // Both flags that layered() changes keep their CardLook defaults here, so wrap the result in
    // layered() for the later style, as lessons 3 and 4 do.
    return {.content = c,
            .cards = 3,
            .gap = 50,
            .plate = 0.8,
            .picture = picture,
            .twoDigit = twoDigit};
}
// The row length is half the card count, which gives two rows: 6 cards make rows of 3, and 8 make
// rows of 4. Pass an even count, because integer division drops the remainder: 7 would give rows
// of 3 with one card over.
CardLook grid(Content c, int cards, double picture, double twoDigit = 0, double triangle = 0) {
    return {.content = c,
            .cards = cards,
            .perRow = cards / 2,
            .gap = 10,
            .plate = 0.6,
            .picture = picture,
            .twoDigit = twoDigit,
            .triangle = triangle};
}
// The later card lessons: the shapes' layer pictures, and a third vocabulary
// letter may be "z".
CardLook layered(CardLook l) {
    // The look arrives by value, so the flags change only in this copy, and everything else, such
    // as sizes and gaps, passes through as the caller set it.
    l.shapeLayer = true;
    l.laterLettersSkipLast = false;
    return l;
}
// The result is already layered, so table entries built from it need no second wrap.
CardLook row4(Content c, double picture, double twoDigit = 0) {
    return layered({.content = c,
                    .cards = 4,
                    .gap = 10,
                    .plate = 0.8,
                    .picture = picture,
                    .twoDigit = twoDigit});
}

LessonMaker pairs(CardLook look) {
    return family<PairAmongThree>(PairAmongThreeParams{.look = look});
}
// Only the eight-card lessons, 13 to 16, pass overlayFree as true; the others rely on the default.
LessonMaker concentration(CardLook look, bool overlayFree = false) {
    return family<Concentration>(ConcentrationParams{.look = look, .overlayFree = overlayFree});
}

}  // namespace

// Each entry pairs a lesson number with a maker that carries its own copy of the parameters. The
// numbers need not run on: the list goes from 22 straight to 49. A scale for two-digit numbers is
// given only where the content is Number, and one for triangles only in lesson 10.
LessonTable table() {
    // Lesson 17 reuses the three-card look with two cards, and widens the gap from 50 to 150.
    // Lesson 18 builds its own row3, so these changes don't reach it.
    CardLook two = row3(C::Vocabulary, 0.8);
    two.cards = 2;
    two.gap = 150;
    return {"memory",
            {
                {1, pairs(row3(C::Vocabulary, 0.8))},
                {2, pairs(row3(C::Shape, 0.7))},
                {3, pairs(layered(row3(C::Number, 0.7, 0.55)))},
                {4, pairs(layered(row3(C::Letter, 0.7)))},
                {5, concentration(row4(C::Vocabulary, 0.8))},
                {6, concentration(row4(C::Shape, 0.7))},
                {7, concentration(row4(C::Number, 0.7, 0.55))},
                {8, concentration(row4(C::Letter, 0.7))},
                {9, concentration(layered(grid(C::Vocabulary, 6, 0.6)))},
                {10, concentration(grid(C::Shape, 6, 0.6, 0, 0.55))},
                {11, concentration(grid(C::Number, 6, 0.6, 0.45))},
                {12, concentration(grid(C::Letter, 6, 0.5))},
                // Eight cards; no row of the chooser names these four.
                {13, concentration(grid(C::Vocabulary, 8, 0.6), true)},
                {14, concentration(grid(C::Shape, 8, 0.5), true)},
                {15, concentration(grid(C::Number, 8, 0.6, 0.45), true)},
                {16, concentration(grid(C::Letter, 8, 0.5), true)},
                {17, family<NamedCard>(NamedCardParams{.look = two, .shuffle = true})},
                {18, family<NamedCard>(NamedCardParams{.look = row3(C::Vocabulary, 0.8)})},
                {19, family<PutBack>(PutBackParams{.kind = PutBackParams::Kind::Frames})},
                {20, family<PutBack>(PutBackParams{.kind = PutBackParams::Kind::Pads})},
                {21, family<CoverFind>(CoverFindParams{.kind = CoverFindParams::Kind::Egg})},
                {22, family<CoverFind>(CoverFindParams{.kind = CoverFindParams::Kind::Cup})},
                {49, family<FramedCards>(FramedCardsParams{.twoPairs = false})},
                {50, family<FramedCards>(FramedCardsParams{.twoPairs = true})},
            }};
}

}  // namespace lumeko::lessons::memory
