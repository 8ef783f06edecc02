#pragma once
// Small helpers the memory lessons share: touch listening on an item, focus
// registration on the TV platform, and colour rows as tints.
#include <functional>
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

}  // namespace lumeko::lessons::memory
