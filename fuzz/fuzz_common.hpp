#pragma once
// Shared by the fuzz targets: a quiet log and a check that aborts (so that
// libFuzzer records the input) when a round trip loses or changes data.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/system/log.hpp"

namespace lumeko::fuzz {

inline void quietLog() {
    static const bool once = [] {
        lk::Log::setDiagnostics(false);
        lk::Log::setSink([](const nlohmann::json&) {});
        return true;
    }();
    (void)once;
}

inline void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "round trip broken: %s\n", what);
    std::abort();
}

}  // namespace lumeko::fuzz
