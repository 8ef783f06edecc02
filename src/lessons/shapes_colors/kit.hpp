#pragma once
// Small helpers the shapes-and-colours lessons share: touch listening on an
// item, focus registration on the TV platform, and the shape picture sounds
// that the shape builder leaves in the shared table.
#include <functional>
#include <string>
#include <vector>

#include "controls/preset_controls.hpp"
#include "framework/app.hpp"
#include "framework/global.hpp"
#include "platform/audio/audio.hpp"
#include "platform/engine.hpp"
#include "platform/input/input.hpp"

namespace lumeko::lessons::shapes_colors {

// Releases the shared sound under a key (a shape's name that the shape
// builder loaded) unless a channel still plays it; then clears the key.
inline void releaseShared(App& app, const std::string& key) {
    Global& g = app.global();
    if (auto s = g.audio.get(key)) app.audio().dispose(s);
    g.audio.erase(key);
}

// A picture "shape/<name>1.png" under the picture folder.
inline std::string shapeFill(const std::string& name) {
    return "shape/" + name + "1.png";
}

inline lk::Color tintOf(const ColorRow& row) {
    return {row.rgb[0], row.rgb[1], row.rgb[2], 1};
}

}  // namespace lumeko::lessons::shapes_colors
