/*
 * Checks what lk::Log hands to its sink: one JSON object per event or error, with a time, a name
 * and the caller's fields. The sink, time source and diagnostics switch are global to the process,
 * so each test puts back what it sets.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/system/log.hpp"

namespace {

TEST(Log, EventsCarryTimeNameAndFields) {
    std::vector<nlohmann::json> lines;
    // The sink holds a reference to the local vector, so it has to be removed before the test
    // returns.
    lk::Log::setSink([&](const nlohmann::json& j) { lines.push_back(j); });
    lk::Log::setTimeSource([] { return 1234.4; });
    lk::Log::event("sound", {{"ch", 9}, {"file", "audio/common/good1.mp3"}});
    lk::Log::error("broken picture");
    lk::Log::setSink(nullptr);
    lk::Log::setTimeSource(nullptr);

    ASSERT_EQ(lines.size(), 2u);
    // The time is written as a whole number: 1234.4 becomes 1234.
    EXPECT_EQ(lines[0]["t"], 1234);
    EXPECT_EQ(lines[0]["ev"], "sound");
    EXPECT_EQ(lines[0]["ch"], 9);
    EXPECT_EQ(lines[1]["ev"], "error");
    EXPECT_EQ(lines[1]["msg"], "broken picture");
}

// Events are for the sink alone: without one they print nothing, even with
// diagnostics on, and are not held back for a sink set later.
TEST(Log, WithoutASinkAnEventPrintsNothingAndIsNotKept) {
    const bool diagnostics = lk::Log::diagnostics();
    lk::Log::setDiagnostics(true);
    lk::Log::setSink(nullptr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    lk::Log::event("scene", {{"name", "script.menu"}});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    std::vector<nlohmann::json> lines;
    lk::Log::setSink([&](const nlohmann::json& j) { lines.push_back(j); });
    lk::Log::event("sound", {{"ch", 1}});
    lk::Log::setSink(nullptr);
    lk::Log::setDiagnostics(diagnostics);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["ev"], "sound");
}

}  // namespace
