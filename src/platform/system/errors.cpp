/*
 * Hands each reported error to one process-wide listener, and logs it when there is no listener or
 * when the listener returns false or throws.
 */
#include "platform/system/errors.hpp"

#include "platform/system/log.hpp"

namespace lk {
namespace {

// A function-local static is built on first use, so an error reported during static start-up still
// finds a ready slot.
Errors::Listener& listenerSlot() {
    static Errors::Listener listener;
    return listener;
}

}  // namespace

void Errors::setListener(Listener listener) {
    listenerSlot() = std::move(listener);
}

void Errors::report(std::string_view message) {
    // Copy first: a listener may replace itself while it runs.
    Listener listener = listenerSlot();
    if (listener) {
        try {
            if (listener(message)) return;
        } catch (const std::exception& e) {
            Log::error(std::string(kPrefix) + " " + e.what() + " (in the error listener)");
        } catch (...) {
            Log::error(std::string(kPrefix) + " unknown exception (in the error listener)");
        }
    }
    Log::error(std::string(kPrefix) + " " + std::string(message));
}

}  // namespace lk
