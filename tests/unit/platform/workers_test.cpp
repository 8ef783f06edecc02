// The worker threads: tasks run off the main thread, on a few fixed threads
// however many tasks come, and hand back their results.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/system/workers.hpp"

namespace {

TEST(Workers, ManyTasksRunOnAFewThreadsOffTheMainOne) {
    std::mutex m;
    std::set<std::thread::id> seen;
    std::vector<std::future<int>> results;
    for (int i = 0; i < 64; ++i) {
        results.push_back(lk::Workers::post([&m, &seen, i] {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            std::lock_guard lock(m);
            seen.insert(std::this_thread::get_id());
            return i * i;
        }));
    }
    for (int i = 0; i < 64; ++i) EXPECT_EQ(results[i].get(), i * i);
    EXPECT_EQ(seen.count(std::this_thread::get_id()), 0u);
    EXPECT_GE(seen.size(), 1u);
    EXPECT_LE(int(seen.size()), lk::Workers::threads());
    EXPECT_LE(lk::Workers::threads(), 4);
}

TEST(Workers, AFailingTaskReportsThroughItsFuture) {
    auto f = lk::Workers::post([]() -> int { throw std::runtime_error("no"); });
    EXPECT_THROW(f.get(), std::runtime_error);
    // The thread goes on working.
    EXPECT_EQ(lk::Workers::post([] { return 7; }).get(), 7);
}

}  // namespace
