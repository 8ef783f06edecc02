#pragma once
// A few threads that work for the main thread: pictures decoded while a
// scene is built, freed memory given back to the system. A task touches
// nothing the main thread owns (display list, channels, caches); it hands its
// result back through its Job.
//
//   auto pixels = lk::Workers::post([file] { return decode(file); });
//   ...
//   use(pixels.get());  // waits when it is under way, decodes here when not begun
//
// The threads are few and fixed (made at the first task, joined at exit), so
// their allocator arenas and stacks stay few however many tasks come. A task
// still queued when the program ends is left to whoever asks for its result.
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>

namespace lk {

// The result of a posted task. Asked for before a worker has begun it, the
// task runs on the asking thread at once: one picture or sound a scene needs
// now must not wait behind the rest of the scene's queue.
template <class R>
class Job {
  public:
    Job() = default;
    bool valid() const { return state_ != nullptr; }
    // Done, without waiting and without running it here.
    bool ready() const {
        return state_ &&
               state_->result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    // Waits for a worker that has begun it, else runs it here; rethrows what
    // it threw. Leaves the job empty.
    R get() {
        auto s = std::move(state_);
        s->runOnce();
        return s->result.get();
    }
    // Gives the job up if nobody has begun it, and it never runs; false when
    // it is under way or done (get() then gives what it made, to be freed).
    bool cancel() {
        if (!state_ || state_->claimed.exchange(true)) return false;
        state_.reset();
        return true;
    }

  private:
    friend class Workers;
    struct State {
        explicit State(std::packaged_task<R()> t) : task(std::move(t)), result(task.get_future()) {}
        void runOnce() {
            if (!claimed.exchange(true)) task();
        }
        std::atomic<bool> claimed{false};
        std::packaged_task<R()> task;
        std::future<R> result;
    };
    std::shared_ptr<State> state_;
};

class Workers {
  public:
    template <class F>
    static Job<std::invoke_result_t<F>> post(F&& f) {
        using R = std::invoke_result_t<F>;
        Job<R> job;
        job.state_ =
            std::make_shared<typename Job<R>::State>(std::packaged_task<R()>(std::forward<F>(f)));
        run([s = job.state_] { s->runOnce(); });
        return job;
    }
    // Fire and forget.
    static void run(std::function<void()> task);
    // How many threads there are (made or to be made).
    static int threads();
    // Whether the calling thread is one of the workers (a posted task may also
    // run on the thread that asked for its result).
    static bool onWorker();
};

}  // namespace lk
