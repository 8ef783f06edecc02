#pragma once
// The animals that walk into a row (the counting parade, the verbs' parade):
// each one's sheet "play/<word>.png" of four frames, its walk cycle and the
// scale it is shown at.
#include <string>
#include <vector>

#include "framework/global.hpp"
#include "platform/display/sprite.hpp"

namespace lumeko::lessons::common {

struct WalkingAnimal {
    std::string word;
    int frameWidth = 0, frameHeight = 0;
    std::vector<int> cycle;
    double scale = 0.65;
    double time = 900;  // ms a walk cycle
    int loopCount = 0;  // walks until stopped
};

inline const std::vector<WalkingAnimal>& walkingAnimals() {
    static const std::vector<WalkingAnimal> rows = {
        {"elephant", 245, 233, {1, 2, 3, 4}, 0.65}, {"duck", 245, 233, {1, 2, 3}, 0.65},
        {"dog", 324, 229, {1, 2, 3, 4}, 0.6},       {"cat", 222, 235, {1, 2, 3, 4}, 0.65},
        {"zebra", 324, 229, {1, 2, 3, 2}, 0.65},    {"lion", 324, 229, {1, 2, 3, 2}, 0.7},
        {"pig", 324, 229, {1, 2, 3, 4}, 0.65},
    };
    return rows;
}

inline lk::ImageSheetPtr walkingSheet(const Global& g, const WalkingAnimal& a) {
    return lk::ImageSheet::create(
        g.imagePath("play/" + a.word + ".png"),
        {.frameWidth = a.frameWidth, .frameHeight = a.frameHeight, .frameCount = 4});
}

// The animal on its sheet, walking ("active1") at its scale.
inline lk::SpritePtr walkingSprite(const lk::ImageSheetPtr& sheet, const WalkingAnimal& a) {
    auto s = lk::Sprite::create(
        sheet, {{.name = "active1", .frames = a.cycle, .time = a.time, .loopCount = a.loopCount}});
    s->setSequence("active1");
    s->xScale = s->yScale = a.scale;
    return s;
}

}  // namespace lumeko::lessons::common
