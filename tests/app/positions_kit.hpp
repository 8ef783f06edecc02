#pragma once
// The positions-and-size lessons' harness: the category harness set to that
// category, with a finger that drags.
#include "fixtures/category_harness.hpp"

namespace lumeko::fixtures {

class PositionsHarness : public CategoryHarness {
  public:
    explicit PositionsHarness(const std::string& platform = "linux", std::uint32_t seed = 7,
                              lk::BackendMode backend = lk::BackendMode::None)
        : CategoryHarness("positions_size", platform, seed, backend) {}

    // Presses the middle of what the object shows, moves in four steps to
    // (toX, toY) and lets go there.
    void drag(const lk::DisplayObject& obj, double toX, double toY) {
        const lk::Bounds b = obj.contentBounds();
        auto& s = screens();
        s.touch(lk::TouchPhase::Began, b.centerX(), b.centerY());
        wait(30);
        const double steps = 4;
        for (int i = 1; i <= int(steps); ++i) {
            s.touch(lk::TouchPhase::Moved, b.centerX() + (toX - b.centerX()) * i / steps,
                    b.centerY() + (toY - b.centerY()) * i / steps);
            wait(30);
        }
        s.touch(lk::TouchPhase::Ended, toX, toY);
    }
};

}  // namespace lumeko::fixtures
