// Update cost of a stage of 1,000 display objects with 500 running tweens
// (the drawing half is render_bench). Each iteration is one frame: advance the
// clock, fire timers, step tweens, run frame listeners. Target: <= 2 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/display/shapes.hpp"
#include "platform/engine.hpp"

namespace {

struct Scene {
    lk::Engine engine;
    std::vector<lk::TweenHandle> tweens;

    explicit Scene(int objects, int tweening) {
        auto& layer = engine.stage().sceneLayer();
        lk::GroupPtr group;
        std::vector<std::shared_ptr<lk::Rect>> rects;
        for (int i = 0; i < objects; ++i) {
            if (i % 100 == 0) {
                group = lk::Group::create();
                layer.insert(group);
            }
            auto r = lk::Rect::create(20 + (i * 37) % 760, 20 + (i * 53) % 440, 30, 30);
            group->insert(r);
            rects.push_back(r);
        }
        // Long tweens of mixed properties and curves, as lessons run them.
        for (int i = 0; i < tweening; ++i) {
            auto& r = *rects[size_t(i) * objects / tweening];
            auto ease = lk::Ease(i % lk::kEaseCount);
            std::vector<lk::PropValue> props;
            switch (i % 4) {
                case 0:
                    props = {{lk::Prop::X, r.x + 200}, {lk::Prop::Y, r.y + 50}};
                    break;
                case 1:
                    props = {{lk::Prop::Alpha, 0.2}};
                    break;
                case 2:
                    props = {{lk::Prop::XScale, 1.5}, {lk::Prop::YScale, 1.5}};
                    break;
                default:
                    props = {{lk::Prop::Rotation, 360}};
                    break;
            }
            tweens.push_back(engine.motion().to(r, props, {.time = 1e9, .easing = ease}));
        }
        // A few timers and frame listeners beside them.
        for (int i = 0; i < 20; ++i) engine.motion().after(500, [] {}, {.iterations = 0});
        for (int i = 0; i < 10; ++i) engine.motion().onEnterFrame([](const lk::FrameEvent&) {});
    }
};

void BM_MotionUpdate(benchmark::State& state) {
    Scene s(1000, 500);
    for (auto _ : state) s.engine.step(1);
    state.counters["tweens"] = s.engine.counts().motion.tweens;
}
BENCHMARK(BM_MotionUpdate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The number that matters, plainly.
    Scene s(1000, 500);
    const int frames = 300;
    auto t0 = std::chrono::steady_clock::now();
    s.engine.step(frames);
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("motion: 1000 objects, %d tweens: %.3f ms of update per frame (target <= 2 ms)\n",
                s.engine.counts().motion.tweens, ms / frames);
    return 0;
}
