// Sanitizer builds: a renderer made, drawn with and shut down leaves nothing
// that LeakSanitizer reports (the GL driver keeps some memory for the life
// of the process, which the backend accounts for), so that a real leak
// stands out in every run. Other builds skip it.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define LK_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LK_TEST_ASAN 1
#endif
#endif

#if defined(LK_TEST_ASAN)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/backend/backend.hpp"
#include "platform/display/display_object.hpp"
#include "platform/display/shapes.hpp"

namespace {

TEST(LeakCheck, ARendererShutDownLeavesNothingLeakSanitizerReports) {
#if !defined(LK_TEST_ASAN)
    GTEST_SKIP() << "not a sanitizer build";
#else
    for (int round = 0; round < 2; ++round) {
        auto backend = lk::Backend::create({.headless = true});
        if (!backend) GTEST_SKIP() << "no renderer on this machine";
        auto stage = lk::Group::create();
        stage->insert(lk::Rect::create(0, 0, 100, 50));
        backend->render(*stage);
        backend->present();
    }
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "see the leak report above";
#endif
}

}  // namespace
