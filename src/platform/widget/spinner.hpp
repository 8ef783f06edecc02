#pragma once
// A busy spinner: a ring of twelve dots fading round, turning a step at a
// time while started. Centred on its position.
#include <memory>

#include "platform/display/display_object.hpp"
#include "platform/motion/motion.hpp"

namespace lk {

struct SpinnerOptions {
    double radius = 24;
    Color color{1, 1, 1, 1};
    double stepMs = 80;  // one twelfth of a turn per step
};

class Spinner : public Group {
  public:
    static std::shared_ptr<Spinner> create(Motion& motion, SpinnerOptions options = {});
    Spinner(Motion& motion, SpinnerOptions options);
    ~Spinner() override;
    const char* kind() const override { return "spinner"; }

    void start();
    void stop();
    bool isSpinning() const { return frame_.isActive(); }

  private:
    Motion& motion_;
    SpinnerOptions options_;
    FrameHandle frame_;
    double startedAt_ = 0;
    double baseRotation_ = 0;
};
using SpinnerPtr = std::shared_ptr<Spinner>;

}  // namespace lk
