/*
 * Checks reading and writing of documents and assets on a real disk folder, and the decoding of
 * JSON that is broken or nested too deeply. The fixture gives each file test its own asset and
 * document roots, and the tests look at the disk directly as well as through the class. Failures
 * are expected as empty results or false, with log lines caught by a sink that is set for the
 * calls and cleared before its captured vector goes away.
 */
#include "platform/system/files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/system/log.hpp"

namespace {

namespace fs = std::filesystem;

// Holds one folder per test, named from the process id and the test name, so neither parallel
// programs nor neighbouring tests meet in it.
class FilesTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("lumeko-files-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an aborted run with the same process id may have left; a missing folder is
        // no error here.
        fs::remove_all(dir);
        // Only the asset side is made; the docs folder is left for the code under test to create.
        fs::create_directories(dir / "assets" / "image");
    }
    void TearDown() override { fs::remove_all(dir); }
    lk::Files files() { return lk::Files((dir / "assets").string(), (dir / "docs").string()); }
    // Lists names directly inside docs, without descending. The iterator throws if docs does not
    // exist, so call this after a successful write.
    std::vector<fs::path> leftovers() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir / "docs")) out.push_back(e.path().filename());
        return out;
    }
};

TEST_F(FilesTest, WriteThenReadWholeDocumentsAndLogTheSave) {
    std::vector<std::string> saves;
    lk::Log::setSink([&](const nlohmann::json& j) {
        if (j["ev"] == "save") saves.push_back(j["file"]);
    });
    auto f = files();
    EXPECT_FALSE(f.readDocument("gift.json"));
    ASSERT_TRUE(f.writeDocument("gift.json", R"({"smallSticker":[0,1]})"));
    ASSERT_TRUE(f.writeDocument("gift.json", "second"));
    lk::Log::setSink(nullptr);
    EXPECT_EQ(f.readDocument("gift.json").value_or(""), "second");
    EXPECT_EQ(saves, (std::vector<std::string>{"gift.json", "gift.json"}));
    EXPECT_EQ(leftovers(), (std::vector<fs::path>{"gift.json"}));  // no temp files behind
    EXPECT_TRUE(f.documentExists("gift.json"));
    EXPECT_TRUE(f.removeDocument("gift.json"));
    EXPECT_FALSE(f.documentExists("gift.json"));
}

TEST_F(FilesTest, CrashBetweenTempAndRenameLeavesTheOldFile) {
    auto f = files();
    ASSERT_TRUE(f.writeDocument("app_settings.json", R"({"_isKidmode":true})"));
    std::string temp;
    // The hook runs when the temporary file is written but not yet renamed, so throwing from it
    // stands for a crash at that point. The exception must reach the caller, and the old document
    // must stay untouched.
    EXPECT_THROW(f.writeDocument("app_settings.json", R"({"_isKidmode":false})",
                                 {.beforeRename =
                                      [&](const std::string& t) {
                                          // Saved for the checks after the throw. The folder
                                          // matters because a rename cannot cross file systems.
                                          temp = t;
                                          throw std::runtime_error("power cut");
                                      }}),
                 std::runtime_error);
    EXPECT_EQ(f.readDocument("app_settings.json").value_or(""), R"({"_isKidmode":true})");
    // The temporary file is complete (what would survive the crash) and in the same folder.
    EXPECT_EQ(fs::path(temp).parent_path(), dir / "docs");
    EXPECT_EQ(lk::Files::readFile(temp).value_or(""), R"({"_isKidmode":false})");
    // The next write still works and replaces the old file.
    ASSERT_TRUE(f.writeDocument("app_settings.json", "{}"));
    EXPECT_EQ(f.readDocument("app_settings.json").value_or(""), "{}");
}

TEST_F(FilesTest, NamesThatClimbOutOfTheirFolderAreRefused) {
    auto f = files();
    // Covers a climb at the start, an absolute path, a climb hidden after a valid folder, a bare
    // parent and an empty name. In "a/../../b" the first step back only cancels "a"; the second
    // leaves the root.
    for (std::string bad : {"../escape.json", "/etc/passwd", "a/../../b", "..", ""}) {
        EXPECT_FALSE(f.writeDocument(bad, "x")) << bad;
        EXPECT_FALSE(f.readDocument(bad)) << bad;
        EXPECT_FALSE(f.readAsset(bad)) << bad;
        EXPECT_EQ(f.documentPath(bad), "") << bad;
    }
    // From docs, "../escape.json" would have landed here.
    EXPECT_FALSE(fs::exists(dir / "escape.json"));
    // Two dots are refused only as a whole path component, so "a..b" passes.
    for (std::string good : {"gift.json", "moreapps_icon.png", "sub/dir/file.txt", "a..b"}) {
        EXPECT_TRUE(lk::Files::isSafeName(good)) << good;
    }
    EXPECT_TRUE(f.writeDocument("sub/dir/file.txt", "nested"));
}

TEST_F(FilesTest, ReadsAssetsRelativeToTheirRoot) {
    {
        std::FILE* out = std::fopen((dir / "assets" / "image" / "a.txt").c_str(), "w");
        std::fputs("asset", out);
        // Closing flushes the buffered text, which the read below depends on.
        std::fclose(out);
    }
    auto f = files();
    EXPECT_EQ(f.readAsset("image/a.txt").value_or(""), "asset");
    EXPECT_TRUE(f.assetExists("image/a.txt"));
    EXPECT_FALSE(f.assetExists("image/missing.png"));
    EXPECT_FALSE(f.readAsset("image/missing.png"));
}

TEST(Json, DecodeBadInputGivesNothingAndALogLine) {
    std::vector<std::string> errors;
    lk::Log::setSink([&](const nlohmann::json& j) {
        if (j["ev"] == "error") errors.push_back(j["msg"]);
    });
    for (std::string bad : {"", "{", "{\"a\":}", "[1,2", "nul", "\xff\xfe"}) {
        EXPECT_FALSE(lk::decodeJson(bad, "gift.json")) << bad;
    }
    lk::Log::setSink(nullptr);
    // Guards errors[0] below, which would be undefined on an empty vector.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("gift.json"), std::string::npos);

    auto v = lk::decodeJson(R"({"_bgMusic":false,"n":[1,2]})");
    ASSERT_TRUE(v);
    EXPECT_EQ((*v)["_bgMusic"], false);
    EXPECT_EQ(lk::decodeJson(lk::encodeJson(*v)), v);
    // Invalid UTF-8 in a string is replaced, never thrown.
    EXPECT_NO_THROW(lk::encodeJson(nlohmann::json{{"k", std::string("\xff")}}));
}

// Outside JSON nested past the limit is refused before anything is built: a
// value that deep could overflow the stack when it is copied or written.
TEST(Json, DeepNestingIsRefusedBeforeItIsBuilt) {
    // Two levels of square brackets give "[[0]]"; an opener of {"a": gives {"a":{"a":0}}.
    auto nested = [](int levels, const std::string& open, const std::string& close) {
        std::string s;
        for (int i = 0; i < levels; ++i) s += open;
        s += "0";
        for (int i = 0; i < levels; ++i) s += close;
        return s;
    };
    const int limit = lk::kMaxJsonDepth;
    struct Case {
        const char* what;
        std::string text;
        bool deep;
    };
    // The limit itself is allowed and one more is too deep. In the closers case, limit brackets
    // are open when the string starts, and [0] then reaches limit + 1; counting the five quoted
    // closers would hide that. The last case has no closers, so the check must work on text that
    // is not valid JSON.
    const Case cases[] = {
        {"at the limit", nested(limit, "[", "]"), false},
        {"one past the limit", nested(limit + 1, "[", "]"), true},
        {"objects past the limit", nested(limit + 1, "{\"a\":", "}"), true},
        {"brackets inside strings do not count", "[\"" + std::string(100, '[') + "\"]", false},
        {"an escaped quote does not end a string", R"(["\"[[[[[[[[[[[[[[[[[[[[[[["])", false},
        {"closers inside strings do not count",
         std::string(limit, '[') + "\"]]]]]\",[0]" + std::string(limit, ']'), true},
        {"100,000 levels, cut short", std::string(100000, '['), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lk::jsonNestsDeeperThan(c.text, limit), c.deep) << c.what;
    }
    // Many siblings at a shallow depth are fine.
    std::string wide = "[";
    // Each sibling opens two levels and closes them again, so the depth peaks at 3. If closers did
    // not lower it, 1000 siblings would count as 2001.
    for (int i = 0; i < 1000; ++i) wide += (i ? ",[[1]]" : "[[1]]");
    wide += "]";
    EXPECT_FALSE(lk::jsonNestsDeeperThan(wide, 3));
    EXPECT_TRUE(lk::jsonNestsDeeperThan(wide, 2));

    std::vector<std::string> errors;
    lk::Log::setSink([&](const nlohmann::json& j) {
        if (j["ev"] == "error") errors.push_back(j["msg"]);
    });
    EXPECT_FALSE(lk::decodeJson(nested(100000, "[", "]"), "gift.json"));
    EXPECT_TRUE(lk::decodeJson(nested(limit, "[", "]"), "gift.json"));
    lk::Log::setSink(nullptr);
    // One line for two calls: the refused text logs an error, the text at the limit logs none.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("gift.json"), std::string::npos);
    EXPECT_NE(errors[0].find("nested deeper"), std::string::npos) << errors[0];
}

}  // namespace
