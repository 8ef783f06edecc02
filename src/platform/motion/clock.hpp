#pragma once
// App time in milliseconds. The real loop advances it one frame (1000/30 ms)
// at a time; tests advance it by hand, so every timer, tween and sound end is
// reproducible.
namespace lk {

class Clock {
  public:
    static constexpr double kFrameMs = 1000.0 / 30.0;

    double now() const { return now_; }
    void advance(double ms) {
        if (ms > 0) now_ += ms;
    }
    long frame() const { return frame_; }
    void nextFrame() { ++frame_; }

  private:
    double now_ = 0.0;
    long frame_ = 0;
};

}  // namespace lk
