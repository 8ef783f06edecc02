#pragma once
// One logger for the whole app. Diagnostics print only in the development
// environment; errors always reach the log. Structured events (scene changes,
// sounds, captions, alerts, ...) go to an optional sink, which the headless
// runner turns into its JSON-lines log.
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace lk {

class Log {
public:
    using Sink = std::function<void(const nlohmann::json&)>;
    using TimeSource = std::function<double()>;

    // Console printing of diagnostics (debug/info); errors always print.
    static void setDiagnostics(bool on);
    static bool diagnostics();

    static void debug(std::string_view msg);
    static void info(std::string_view msg);
    // Errors go to stderr and, as an "error" event, to the sink.
    static void error(std::string_view msg);

    // A structured event: {"t": app ms, "ev": name, ...fields}.
    static void event(std::string_view ev);
    static void event(std::string_view ev, nlohmann::json fields);

    // The sink and time source are process-wide; a test or the runner sets
    // them and clears them (pass nullptr) when it is done.
    static void setSink(Sink sink);
    static void setTimeSource(TimeSource source);
    static double now();
};

}  // namespace lk
