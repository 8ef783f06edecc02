// Rendering cost of a stage of 1,000 display objects in the headless opengl
// renderer (the update half, tweens, is motion_bench). Each iteration is one
// frame: draw the stage, then present it. Reports ms per frame (real time;
// "CPU" is the time our thread spends building and submitting the frame, the
// rest is Mesa's rasteriser threads).
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/backend/backend.hpp"
#include "platform/display/image.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/sprite.hpp"
#include "platform/display/text.hpp"

namespace {

// A lesson-like mix: mostly pictures (few distinct textures), some shapes,
// some text, a few nested groups; everything on screen.
lk::GroupPtr buildStage(int count) {
    auto stage = lk::Group::create();
    std::vector<lk::TexturePtr> textures;
    for (int i = 0; i < 8; ++i) {
        lk::PixelBuffer px(64, 64, {std::uint8_t(30 * i), 120, std::uint8_t(255 - 30 * i), 255});
        textures.push_back(lk::TextureCache::fromPixels(px));
    }
    lk::GroupPtr group = stage;
    for (int i = 0; i < count; ++i) {
        if (i % 100 == 0) {
            group = lk::Group::create();
            group->x = (i / 100) * 8;
            stage->insert(group);
        }
        const double x = 20 + (i * 37) % 760, y = 20 + (i * 53) % 440;
        lk::DisplayPtr obj;
        switch (i % 10) {
            case 0: {
                auto r = lk::Rect::create(x, y, 40, 30, i % 20 == 0 ? 8 : 0);
                r->setFillColor({0.9, 0.4, 0.2});
                obj = r;
                break;
            }
            case 1: {
                auto c = lk::Circle::create(x, y, 16);
                c->setFillColor({0.2, 0.7, 0.3});
                obj = c;
                break;
            }
            case 2: {
                obj = lk::Text::create({.text = "abc", .font = "", .fontSize = 18});
                break;
            }
            default: {
                auto img = lk::Image::fromTexture(textures[i % textures.size()], 48, 48);
                img->rotation = (i * 7) % 360;
                img->alpha = 0.8;
                obj = img;
                break;
            }
        }
        obj->x = x;
        obj->y = y;
        group->insert(obj);
    }
    return stage;
}

void BM_RenderThousandObjects(benchmark::State& state) {
    auto backend = lk::Backend::create({.headless = true});
    if (!backend) {
        state.SkipWithError("no backend");
        return;
    }
    auto stage = buildStage(1000);
    backend->render(*stage);  // uploads textures, rasterises text
    backend->present();
    for (auto _ : state) {
        backend->render(*stage);
        backend->present();
    }
    state.counters["draw_calls"] = double(backend->drawCallsLastFrame());
    state.SetLabel(backend->rendererName());
}
BENCHMARK(BM_RenderThousandObjects)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a headless screenshot costs: the frame drawn and read back, which
// waits for the renderer to finish (present alone may return early).
void BM_RenderAndReadBack(benchmark::State& state) {
    auto backend = lk::Backend::create({.headless = true});
    if (!backend) {
        state.SkipWithError("no backend");
        return;
    }
    auto stage = buildStage(1000);
    backend->render(*stage);
    for (auto _ : state) {
        backend->render(*stage);
        benchmark::DoNotOptimize(backend->readPixels());
    }
}
BENCHMARK(BM_RenderAndReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
