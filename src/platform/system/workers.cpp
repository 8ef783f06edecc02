#include "platform/system/workers.hpp"

#include <algorithm>
#include <deque>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

namespace lk {
namespace {

thread_local bool tOnWorker = false;

class Pool {
  public:
    ~Pool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();  // left to whoever asks for their results
        }
        wake_.release(std::ptrdiff_t(threads_.size()));
        for (auto& t : threads_) t.join();
    }
    void run(std::function<void()> task) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            if (threads_.empty()) {
                for (int i = 0; i < size(); ++i) threads_.emplace_back([this] { work(); });
            }
            queue_.push_back(std::move(task));
        }
        wake_.release();
    }
    static int size() {
        // Enough to decode a scene's pictures side by side, few enough to
        // leave the cores to the renderer's own threads.
        const int cores = int(std::thread::hardware_concurrency());
        return std::clamp(cores / 2, 2, 4);
    }

  private:
    void work() {
        tOnWorker = true;
        for (;;) {
            std::function<void()> task;
            wake_.acquire();  // one count a task (or a thread, at the end)
            {
                std::lock_guard lock(mutex_);
                if (stopping_) return;
                if (queue_.empty()) continue;
                task = std::move(queue_.front());
                queue_.pop_front();
            }
            // A task posted for its result keeps its exception in its future;
            // a fire-and-forget one has no one to tell.
            try {
                task();
            } catch (...) {
            }
        }
    }
    std::mutex mutex_;
    // Counts the tasks queued. A poster never waits on it: a condition
    // variable's signal can wait for the threads it woke before to get a
    // core, and on a busy machine the main thread then sat out milliseconds
    // of its update in the middle of building a scene.
    std::counting_semaphore<> wake_{0};
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

Pool& pool() {
    static Pool p;
    return p;
}

}  // namespace

void Workers::run(std::function<void()> task) {
    if (task) pool().run(std::move(task));
}

int Workers::threads() {
    return Pool::size();
}

bool Workers::onWorker() {
    return tOnWorker;
}

}  // namespace lk
