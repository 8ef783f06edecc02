/*
 * Writes plain text to the console and structured JSON events to an optional sink, all through one
 * process-wide LogState. Errors take both routes, since error() prints to stderr and then calls
 * event().
 */
#include "platform/system/log.hpp"

#include <cmath>
#include <cstdio>
#include <mutex>

#include <nlohmann/json.hpp>

namespace lk {
namespace {

struct LogState {
    bool diagnostics = true;
    Log::Sink sink;
    Log::TimeSource time;
};

// Built on first call, so code that logs during static initialisation still finds a ready state.
LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void Log::setDiagnostics(bool on) { state().diagnostics = on; }
bool Log::diagnostics() { return state().diagnostics; }

void Log::debug(std::string_view msg) {
    if (state().diagnostics) std::fprintf(stdout, "%.*s\n", int(msg.size()), msg.data());
}

void Log::info(std::string_view msg) {
    if (state().diagnostics) std::fprintf(stdout, "%.*s\n", int(msg.size()), msg.data());
}

void Log::error(std::string_view msg) {
    std::fprintf(stderr, "%.*s\n", int(msg.size()), msg.data());
    event("error", {{"msg", std::string(msg)}});
}

void Log::event(std::string_view ev) {
    event(ev, nlohmann::json::object());
}

void Log::event(std::string_view ev, nlohmann::json fields) {
    auto& s = state();
    // Without a sink nothing is built and the time source is not asked.
    if (!s.sink) return;
    nlohmann::json line = nlohmann::json::object();
    line["t"] = std::llround(now());
    line["ev"] = std::string(ev);
    if (fields.is_object()) {
        // Fields are copied last, so one named "t" or "ev" replaces the value set above.
        for (auto& [k, v] : fields.items()) line[k] = v;
    }
    s.sink(line);
}

void Log::setSink(Sink sink) { state().sink = std::move(sink); }
void Log::setTimeSource(TimeSource source) { state().time = std::move(source); }
double Log::now() { return state().time ? state().time() : 0.0; }

}  // namespace lk
