#pragma once
// Small helpers the memory lessons share: colour rows as tints, and the weak
// handle a callback keeps on a card or item.
#include <functional>
#include <memory>
#include <vector>

#include "controls/preset_controls.hpp"
#include "framework/app.hpp"
#include "framework/content.hpp"
#include "platform/engine.hpp"
#include "platform/input/input.hpp"

namespace lumeko::lessons::memory {

inline lk::Color tintOf(const ColorRow& row) {
    return {row.rgb[0], row.rgb[1], row.rgb[2], 1};
}

// The handle a callback keeps on a card or item of the lesson: weak, so that
// the callback finds it gone instead of reaching a freed one.
template <class T>
std::weak_ptr<T> weakOf(T* item) {
    if (!item) return {};
    return std::static_pointer_cast<T>(item->shared_from_this());
}

}  // namespace lumeko::lessons::memory
