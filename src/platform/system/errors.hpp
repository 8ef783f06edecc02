#pragma once
// The one place where an exception thrown by a callback (timer, tween, frame
// listener, touch or key listener, scene event, system event) is caught. The
// failing routine is abandoned and the app goes on: the error is handed to the
// app's error listener, or logged as "Handling the unhandled error" when no
// listener takes it.
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace lk {

class Errors {
  public:
    // Returns true when it handled the error (nothing more is logged).
    using Listener = std::function<bool(std::string_view message)>;

    // Process-wide, like the logger; pass nullptr to remove it.
    static void setListener(Listener listener);
    static void report(std::string_view message);

    // Runs fn; an exception it throws is reported and swallowed. Returns false
    // when fn threw.
    template <class F>
    static bool guard(F&& fn) noexcept {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            report(e.what());
        } catch (...) {
            report("unknown exception");
        }
        return false;
    }

    static constexpr std::string_view kPrefix = "Handling the unhandled error";
};

}  // namespace lk
