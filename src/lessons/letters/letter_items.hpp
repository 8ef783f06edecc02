#pragma once
// What the letter games of the trains, balls, slots, tags, holes, bushes and
// bubbles share: the letter pools and the letter picture.
#include <functional>
#include <string>
#include <vector>

#include "controls/preset_controls.hpp"
#include "framework/app.hpp"
#include "framework/func.hpp"
#include "framework/global.hpp"
#include "framework/lesson.hpp"
#include "framework/lib/gfunc.hpp"
#include "lessons/common/draws.hpp"
#include "lessons/common/each_once.hpp"

namespace lumeko::lessons::letters {

// The letters of the alphabet that are not vowels ("y" is one of them), in
// alphabet order.
inline std::vector<std::string> consonantsOf(const Global& g) {
    return common::consonants(g);
}

// n different entries of the pool, each drawn with equal chance among those left.
inline std::vector<std::string> drawDifferent(Random& rnd, std::vector<std::string> pool,
                                              std::size_t n) {
    std::vector<std::string> out;
    while (out.size() < n && !pool.empty()) out.push_back(common::takeOne(rnd, pool));
    return out;
}

// Three letters in a row of the alphabet, from a start drawn among all that
// leave room for the other two ("a b c" .. "x y z").
inline std::vector<std::string> drawRunOfThree(const Global& g, Random& rnd) {
    if (g.letter.size() < 3) return g.letter;
    const std::size_t s = std::size_t(rnd.range(0, int(g.letter.size()) - 3));
    return {g.letter[s], g.letter[s + 1], g.letter[s + 2]};
}

// "letter/<l>.png" at the scale, kept in aspect.
inline lk::ImagePtr letterPicture(Func& f, const std::string& l, double scale) {
    auto p = f.picture("letter/" + l + ".png");
    p->name = l;
    p->xScale = p->yScale = scale;
    f.ScalseObj(*p);
    return p;
}

using common::EachOnceLesson;

}  // namespace lumeko::lessons::letters
