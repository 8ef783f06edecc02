/*
 * Works out three start-up values without touching the engine: how far each axis is scaled, how
 * many different small stickers a gift record holds, and which sounds the screens share.
 */
#include "framework/startup.hpp"

#include <algorithm>
#include <cmath>

namespace lumeko {

std::pair<double, double> aspectFactors(double sx, double sy) {
    // The negated comparisons also catch NaN, and without the finite check infinity over infinity
    // would give NaN. For valid input, 2 and 4 give 0.5 and 1.
    if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy)) return {1.0, 1.0};
    const double m = std::max(sx, sy);
    return {sx / m, sy / m};
}

int stickerRecount(const GiftRecord& gift) {
    return int(std::count_if(gift.smallSticker.begin(), gift.smallSticker.end(),
                             [](int n) { return n > 0; }));
}

const std::vector<SharedSound>& sharedSounds() {
    static const std::vector<SharedSound> sounds = {
        {"amenu", "menu", true},
        {"aclick1", "click1", false},
        {"aplay", "play", true},
        {"aballoon", "balloon", false},
        {"ting", "ting", false},
        {"ting1", "ting1", false},
        {"ting2", "ting2", false},
        {"ting3", "ting3", false},
        {"ting4", "ting4", false},
        {"bbn", "bbn", false},
        {"handff", "hand", false},
        {"tip1", "tip1", false},
        {"tip2", "tip2", false},
        {"tip3", "tip3", false},
        {"tip4", "tip4", false},
        {"tip5", "tip5", false},
        {"xylophonetoe", "xylophone", false},
    };
    return sounds;
}

}  // namespace lumeko
