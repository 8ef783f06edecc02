#include "platform/system/workers.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace lk {
namespace {

class Pool {
  public:
    ~Pool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();  // their futures report a broken promise
        }
        wake_.notify_all();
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
        wake_.notify_one();
    }
    static int size() {
        // Enough to decode a scene's pictures side by side, few enough to
        // leave the cores to the renderer's own threads.
        const int cores = int(std::thread::hardware_concurrency());
        return std::clamp(cores / 2, 2, 4);
    }

  private:
    void work() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_) return;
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
    std::condition_variable wake_;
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

}  // namespace lk
