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

// Every touch on the item is consumed; `began` runs for a touch that begins.
inline lk::ListenerId listenBegan(App& app, lk::DisplayObject& item, std::function<void()> began) {
    return app.engine().input().addTouchListener(item, [began](const lk::TouchEvent& e) {
        if (e.phase == lk::TouchPhase::Began && began) began();
        return true;
    });
}

// Hands the items to the controller layer (only on the TV platform; the call
// does nothing elsewhere).
template <class Ptr>
void registerFocus(App& app, const std::vector<Ptr>& items, ControlOptions options) {
    std::vector<lk::DisplayRef> refs;
    for (const auto& i : items)
        if (i) refs.push_back(i);
    addFocusControls(app, refs, std::move(options));
}

inline lk::Color tintOf(const ColorRow& row) {
    return {row.rgb[0], row.rgb[1], row.rgb[2], 1};
}

}  // namespace lumeko::lessons::memory
