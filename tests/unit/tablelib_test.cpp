/*
 * Checks that TableLib::copy gives a table of its own and that StringLib counts letters, not
 * bytes. For copy, changes are made to the result and the source is looked at again, first with a
 * flat list and then with lists inside a map. Arguments that are no table are compared by the
 * exact lines written to standard output, which needs diagnostics switched on, and by the value
 * that still comes back.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/lib/tablelib.hpp"
#include "platform/system/log.hpp"

namespace {

using lumeko::StringLib;
using lumeko::TableLib;
using nlohmann::json;

TEST(TableLib, CopyIsIndependentOfTheSource) {
    const std::vector<std::string> shapes = {"rectangle", "square", "triangle"};
    auto c = TableLib::copy(shapes);
    c.erase(c.begin());
    EXPECT_EQ(shapes.size(), 3u);
    EXPECT_EQ(c, (std::vector<std::string>{"square", "triangle"}));

    // A lesson that draws words out of a copied letter list must not thin
    // out the shared table.
    const std::map<std::string, std::vector<std::string>> vocabulary = {{"a", {"apple", "ant"}},
                                                                        {"b", {"ball", "bee"}}};
    auto v = TableLib::copy(vocabulary);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v.count("a"), 1u);
    EXPECT_EQ(v.count("b"), 1u);
    // Shortening a list inside the copied map shows that the inner lists were copied too, and not
    // just the outer table.
    v["a"].pop_back();
    EXPECT_EQ(vocabulary.at("a").size(), 2u);
}

// A value that is no table comes back as a list with that one value in it, so 5 gives [5]. Null
// gives an empty list and two messages, while real tables are copied without any message.
TEST(TableLib, CopyRefusesWhatIsNoTable) {
    lk::Log::setDiagnostics(true);
    struct Case {
        json arg;
        std::vector<std::string> lines;
        json result;
    };
    const Case cases[] = {
        {json(nullptr),
         {"table.copy(table) : Arguent #1 is nil.",
          "table.copy(table) : Argument #1 is of type nil instead of table."},
         json::array()},
        {json(5),
         {"table.copy(table) : Argument #1 is of type number instead of table."},
         json::array({5})},
        {json("abc"),
         {"table.copy(table) : Argument #1 is of type string instead of table."},
         json::array({"abc"})},
        {json(true),
         {"table.copy(table) : Argument #1 is of type boolean instead of table."},
         json::array({true})},
        {json::array({1, 2}), {}, json::array({1, 2})},
        {json::object({{"k", "v"}}), {}, json::object({{"k", "v"}})},
    };
    for (const auto& c : cases) {
        // Capturing starts right before the call and ends right after it, so only the lines of
        // this one copy are compared.
        testing::internal::CaptureStdout();
        const json got = TableLib::copy(c.arg);
        const std::string out = testing::internal::GetCapturedStdout();
        std::string want;
        for (const auto& l : c.lines) want += l + "\n";
        EXPECT_EQ(out, want) << c.arg.dump();
        EXPECT_EQ(got, c.result) << c.arg.dump();
    }
}

TEST(StringLib, LettersCountFromOne) {
    EXPECT_EQ(StringLib::letterAt("apple", 1), "a");
    EXPECT_EQ(StringLib::letterAt("apple", 5), "e");
    EXPECT_EQ(StringLib::letterAt("apple", 6), "");
    EXPECT_EQ(StringLib::letterAt("apple", 0), "");
    EXPECT_EQ(StringLib::letterAt("", 1), "");
    // The accented letter takes two bytes in UTF-8, yet it is letter 4, and the text of six bytes
    // has a length of 5. Positions outside the text, 0 included, give an empty string.
    EXPECT_EQ(StringLib::letterAt("caf\xC3\xA9!", 4), "\xC3\xA9");
    EXPECT_EQ(StringLib::length("caf\xC3\xA9!"), 5u);
    // A cut-off sequence is one letter, never a read past the end.
    EXPECT_EQ(StringLib::letterAt("a\xE2\x82", 2), "\xE2\x82");
}

}  // namespace
