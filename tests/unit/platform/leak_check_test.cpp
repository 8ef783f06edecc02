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
#include <dlfcn.h>
#include <sanitizer/lsan_interface.h>

#include <cstdint>
#include <cstdlib>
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

// A library opened at run time (the software GL's shader compiler is one)
// gets the thread's block for its thread-local variables from malloc. One
// that starts 16 bytes into a page is scanned like any other: the check
// runs to its end, and what the block points to counts as reachable.
TEST(LeakCheck, AThreadLocalBlockSixteenBytesIntoAPageIsScannedLikeAnyOther) {
#if !defined(LK_TEST_ASAN)
    GTEST_SKIP() << "not a sanitizer build";
#else
    void* module = dlopen(LUMEKO_THREAD_LOCAL_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto slots = reinterpret_cast<std::uintptr_t* (*)()>(dlsym(module, "lumeko_thread_local_slots"));
    ASSERT_NE(slots, nullptr);
    // The sanitizer's allocator hands a thread fresh 24-byte blocks one after
    // another, 48 bytes apart (blocks freed before come back in any order):
    // take them until a long run of them is fresh and the next starts 16
    // bytes into a page. That next one is what glibc asks for when this
    // thread first touches the library's 24 bytes of thread-local storage.
    constexpr std::uintptr_t kStride = 48, kPage = 4096, kInto = 16;
    constexpr int kMost = 16384, kRun = 32;
    static void* taken[kMost];  // not a vector: its growth takes blocks of this size too
    int n = 0;
    for (std::uintptr_t last = 0, run = 0; n < kMost;) {
        const auto p = reinterpret_cast<std::uintptr_t>(taken[n++] = std::malloc(24));
        run = p == last + kStride ? run + 1 : 0;
        last = p;
        if (run >= kRun && (p + kStride) % kPage == kInto) break;
    }
    std::uintptr_t* block = slots();
    const bool placed = reinterpret_cast<std::uintptr_t>(block) % kPage == kInto;
    if (!placed) {
        for (int i = 0; i < n; ++i) std::free(taken[i]);
        // Another allocator, or one that earlier tests of this process churned.
        GTEST_SKIP() << "the block landed elsewhere, so this run shows nothing";
    }
    int* held = new int(7);
    block[0] = reinterpret_cast<std::uintptr_t>(held);
    // Where the runtime misreads the block, this ends the process with
    // "Tracer caught signal 11" instead of returning.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "see the leak report above";
    block[0] = 0;
    delete held;
    for (int i = 0; i < n; ++i) std::free(taken[i]);
    // The library stays open: the check at exit scans the same block again.
#endif
}

}  // namespace
