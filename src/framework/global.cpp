/*
 * Looks sounds up under text or whole-number keys, giving null for a key not set, and cancels
 * whatever the shared lists hold.
 */
#include "framework/global.hpp"

namespace lumeko {

lk::SoundPtr SoundTable::get(const std::string& key) const {
    auto it = byName_.find(key);
    return it == byName_.end() ? nullptr : it->second;
}

lk::SoundPtr SoundTable::get(int key) const {
    auto it = byNumber_.find(key);
    return it == byNumber_.end() ? nullptr : it->second;
}

double SoundTable::length(const std::string& key) const {
    return lk::Audio::getDuration(get(key));
}

double SoundTable::length(int key) const {
    return lk::Audio::getDuration(get(key));
}

void Global::sweep() {
    TimerList timers;
    TweenList tweens;
    RunList runs;
    // Swapped out first, so a handle that a cancel appends cannot disturb the loops below.
    timers.swap(timer);
    tweens.swap(tween);
    runs.swap(run);
    for (auto& h : timers) h.cancel();
    for (auto& h : tweens) h.cancel();
    for (auto& h : runs) h.cancel();
}

}  // namespace lumeko
