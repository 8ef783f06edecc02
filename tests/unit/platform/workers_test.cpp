// The worker threads: tasks run off the main thread, on a few fixed threads
// however many tasks come, and hand back their results.
#include <gtest/gtest.h>

#include <atomic>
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
    std::vector<lk::Job<int>> results;
    for (int i = 0; i < 64; ++i) {
        results.push_back(lk::Workers::post([&m, &seen, i] {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            std::lock_guard lock(m);
            seen.insert(std::this_thread::get_id());
            return i * i;
        }));
    }
    // Not asked for until done, so none is run here.
    for (auto& r : results) {
        while (!r.ready()) std::this_thread::yield();
    }
    for (int i = 0; i < 64; ++i) EXPECT_EQ(results[i].get(), i * i);
    EXPECT_EQ(seen.count(std::this_thread::get_id()), 0u);
    EXPECT_GE(seen.size(), 1u);
    EXPECT_LE(int(seen.size()), lk::Workers::threads());
    EXPECT_LE(lk::Workers::threads(), 4);
}

// Each post wakes one worker for one task: none is lost or run twice, also
// when several threads post at once and tasks finish while others arrive.
TEST(Workers, EveryTaskPostedFromSeveralThreadsRunsOnce) {
    std::atomic<int> runs{0};
    std::vector<std::thread> posters;
    std::mutex m;
    std::vector<lk::Job<int>> results;
    for (int p = 0; p < 4; ++p) {
        posters.emplace_back([&, p] {
            for (int i = 0; i < 250; ++i) {
                auto f = lk::Workers::post([&runs, v = p * 1000 + i] {
                    ++runs;
                    return v;
                });
                std::lock_guard lock(m);
                results.push_back(std::move(f));
            }
        });
    }
    for (auto& t : posters) t.join();
    long sum = 0;
    for (auto& f : results) sum += f.get();
    EXPECT_EQ(runs.load(), 1000);
    EXPECT_EQ(sum, 4 * (0 + 249) * 250 / 2 + (0 + 1000 + 2000 + 3000) * 250);
}

// A result asked for before any worker has begun its task is made on the
// asking thread; a task given up before it began never runs.
TEST(Workers, AJobNotBegunRunsWhereItIsAskedForOrNotAtAll) {
    // Every worker held, so the jobs behind them wait in the queue.
    std::promise<void> release;
    std::shared_future<void> held = release.get_future().share();
    std::vector<lk::Job<int>> holders;
    for (int i = 0; i < lk::Workers::threads(); ++i) {
        holders.push_back(lk::Workers::post([held] {
            held.wait();
            return 0;
        }));
    }
    std::atomic<int> runs{0};
    auto asked = lk::Workers::post([&runs] {
        ++runs;
        return std::this_thread::get_id();
    });
    auto dropped = lk::Workers::post([&runs] { return ++runs; });
    EXPECT_FALSE(asked.ready());
    EXPECT_EQ(asked.get(), std::this_thread::get_id());
    EXPECT_TRUE(dropped.cancel());
    EXPECT_FALSE(dropped.valid());
    release.set_value();
    for (auto& h : holders) h.get();
    // Whatever else the queue held has run by now; the given-up job did not.
    lk::Workers::post([] { return 0; }).get();
    EXPECT_EQ(runs.load(), 1);
    // A job a worker has done can no longer be given up.
    auto done = lk::Workers::post([] { return 5; });
    while (!done.ready()) std::this_thread::yield();
    EXPECT_FALSE(done.cancel());
    EXPECT_EQ(done.get(), 5);
}

TEST(Workers, AFailingTaskReportsThroughItsFuture) {
    auto f = lk::Workers::post([]() -> int { throw std::runtime_error("no"); });
    EXPECT_THROW(f.get(), std::runtime_error);
    // The thread goes on working.
    EXPECT_EQ(lk::Workers::post([] { return 7; }).get(), 7);
}

}  // namespace
