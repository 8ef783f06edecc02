#pragma once
// A few threads that work for the main thread: pictures decoded while a
// scene is built, freed memory given back to the system. A task touches
// nothing the main thread owns (display list, channels, caches); it hands its
// result back through the future.
//
//   auto pixels = lk::Workers::post([file] { return decode(file); });
//   ...
//   use(pixels.get());  // waits when it is not done yet
//
// The threads are few and fixed (made at the first task, joined at exit), so
// their allocator arenas and stacks stay few however many tasks come. A task
// still queued when the program ends is dropped: its future then reports a
// broken promise (get() throws std::future_error).
#include <functional>
#include <future>
#include <memory>
#include <type_traits>

namespace lk {

class Workers {
  public:
    template <class F>
    static std::future<std::invoke_result_t<F>> post(F&& f) {
        using R = std::invoke_result_t<F>;
        auto task = std::make_shared<std::packaged_task<R()>>(std::forward<F>(f));
        auto result = task->get_future();
        run([task] { (*task)(); });
        return result;
    }
    // Fire and forget.
    static void run(std::function<void()> task);
    // How many threads there are (made or to be made).
    static int threads();
};

}  // namespace lk
