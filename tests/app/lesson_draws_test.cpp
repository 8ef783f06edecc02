// The draws lessons make from their content lists: from a list that could
// not be filled (no content table) a lesson gets an empty entry and a log
// line, not a read past the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lessons/common/draws.hpp"
#include "platform/system/log.hpp"

namespace lumeko::lessons::common {
namespace {

TEST(LessonDraws, AnEmptyListGivesAnEmptyEntryAndALogLine) {
    std::vector<std::string> errors;
    lk::Log::setSink([&](const nlohmann::json& e) {
        if (e.value("ev", "") == "error") errors.push_back(e.value("msg", ""));
    });
    Random rnd(7);
    std::vector<std::string> none;
    EXPECT_EQ(pick(rnd, none), "");
    EXPECT_EQ(takeOne(rnd, none), "");
    std::vector<int> noNumbers;
    EXPECT_EQ(takeOne(rnd, noNumbers), 0);
    EXPECT_EQ(errors.size(), 3u);
    // A filled list is drawn from as before: each entry taken once.
    std::vector<std::string> abc = {"a", "b", "c"};
    std::vector<std::string> taken;
    while (!abc.empty()) taken.push_back(takeOne(rnd, abc));
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(errors.size(), 3u);
    lk::Log::setSink(nullptr);
}

}  // namespace
}  // namespace lumeko::lessons::common
