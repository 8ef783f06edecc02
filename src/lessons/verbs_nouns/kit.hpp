#pragma once
// Small helpers the verbs-and-nouns lessons share: drawing words, the picture
// of a word (plain or one of its two variants), the sparkle burst on a tapped
// item, the stage's aspect correction and focus registration on the TV.
#include <string>
#include <vector>

#include "controls/preset_controls.hpp"
#include "framework/app.hpp"
#include "framework/func.hpp"
#include "framework/global.hpp"
#include "framework/lesson.hpp"
#include "framework/lib/gfunc.hpp"
#include "lessons/common/draws.hpp"

namespace lumeko::lessons::verbs_nouns {

// A word of a list with equal chance, or one taken out of a pool.
using common::pick;
using common::takeOne;

// The picture of a word: "vocabulary/<w>.png", or for a word of the lesson's
// variant list (that the pack has variants for) "vocabulary/<w>1.png" or
// "vocabulary/<w>2.png", each a quarter of the time.
struct WordPicture {
    std::string file;
    int variant = 0;  // 0 the plain picture, else 1 or 2
};

inline WordPicture drawPicture(Global& g, const std::string& word, const WordList& variants) {
    WordPicture p{"vocabulary/" + word + ".png", 0};
    if (!GFunc::ofarr(word, variants) || !g.hasPictureVariants(word)) return p;
    if (g.random.range(1, 2) == 1) return p;
    p.variant = g.random.range(1, 2);
    p.file = "vocabulary/" + word + std::to_string(p.variant) + ".png";
    return p;
}

// The words whose pictures come in three forms, per list the lessons draw from.
inline const WordList& itemVariants() {
    static const WordList v = {"bell",     "chair", "key",  "lamp",      "shoes",
                               "umbrella", "vase",  "yoyo", "xylophone", "window"};
    return v;
}
inline const WordList& fruitVariants() {
    static const WordList v = {"apple", "grapes", "orange", "tomato"};
    return v;
}
inline const WordList& animalVariants() {
    static const WordList v = {"dog", "elephant", "fish", "monkey", "pig", "zebra"};
    return v;
}

// The burst of light on a tapped item: sparkleAt(item, tapBurst()).
inline SparkleOptions tapBurst() {
    return {.img = "eff1", .len = 70, .sl = 8};
}

// An entrance time: 300 + 10 x r ms, r drawn from 20 to 50 (500 to 800 ms).
inline double entranceTime(Random& rnd) {
    return 300 + 10.0 * rnd.range(20, 50);
}

}  // namespace lumeko::lessons::verbs_nouns
