// Renders the demo stage headless and writes it to the build tree to be
// looked at (render-demo.png), checking a few pixels of it.
#include <gtest/gtest.h>

#include "platform/backend/backend.hpp"
#include "platform/display/assets.hpp"
#include "platform/display/texture.hpp"
#include "platform/system/log.hpp"
// The builder lives with the runner; the engine's tests build it too.
#include "headless/demo_stage.hpp"

TEST(RenderDemo, DrawsEveryKind) {
    auto backend = lk::Backend::create({.headless = true});
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->rendererName(), "opengl");
    lk::Assets::setRoot(LUMEKO_ASSET_DIR);
    {
        auto stage = lumeko::buildDemoStage();
        backend->render(*stage);
        auto px = backend->readPixels();
        ASSERT_EQ(px.width, 800);
        ASSERT_EQ(px.height, 480);
        EXPECT_TRUE(backend->savePng(std::string(LUMEKO_BINARY_DIR) + "/render-demo.png"));
        // The plain red rectangle.
        const auto red = px.at(70, 70);
        EXPECT_GT(red.r, 200);
        EXPECT_LT(red.g, 100);
    }
    EXPECT_EQ(lk::Texture::liveCount(), 0);
}
