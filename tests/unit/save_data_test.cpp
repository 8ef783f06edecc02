#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/save_data.hpp"
#include "platform/system/log.hpp"

namespace {

namespace fs = std::filesystem;
using lumeko::GiftRecord;
using lumeko::LocalStore;
using lumeko::Settings;
using nlohmann::json;

class SaveDataTest : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("lumeko_save_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    void writeRaw(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    std::string readRaw(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir_;
};

TEST_F(SaveDataTest, SaveThenLoadGivesTheTableBack) {
    LocalStore store(dir_.string());
    const json t = {{"smallSticker", {1, 2, 3}}, {"name", "x"}};
    ASSERT_TRUE(store.saveLocalData(t, "gift.json"));
    EXPECT_EQ(store.loadLocalData("gift.json"), t);
    // Replacing leaves no temporary file behind.
    ASSERT_TRUE(store.saveLocalData(json{{"a", 1}}, "gift.json"));
    EXPECT_EQ(store.loadLocalData("gift.json"), (json{{"a", 1}}));
    for (const auto& e : fs::directory_iterator(dir_)) EXPECT_EQ(e.path().filename(), "gift.json");
}

TEST_F(SaveDataTest, LoadAnswersNothingForWhatCannotBeDecoded) {
    LocalStore store(dir_.string());
    EXPECT_FALSE(store.loadLocalData("missing.json"));
    const std::string bad[] = {"", "{\"smallSticker\": [1, 2", "not json at all", "\xff\xfe"};
    for (const auto& text : bad) {
        writeRaw("f.json", text);
        EXPECT_FALSE(store.loadLocalData("f.json")) << text;
    }
}

TEST_F(SaveDataTest, AWriteThatFailsKeepsTheOldFile) {
    LocalStore store(dir_.string());
    ASSERT_TRUE(store.saveLocalData(json{{"v", 1}}, "gift.json"));
    // A folder that cannot be written into: the save answers false and the
    // old file stands.
    LocalStore nowhere((dir_ / "no" / "such" / "folder").string());
    EXPECT_FALSE(nowhere.saveLocalData(json{{"v", 2}}, "gift.json"));
    // A target that cannot be replaced (a folder of that name).
    fs::create_directories(dir_ / "taken.json" / "x");
    EXPECT_FALSE(store.saveLocalData(json{{"v", 2}}, "taken.json"));
    // A crash after the new data is written but before it replaces the old
    // file: the old file is whole.
    EXPECT_THROW(
        store.saveLocalData(
            json{{"v", 3}}, "gift.json",
            {.beforeRename = [](const std::string&) { throw std::runtime_error("power cut"); }}),
        std::runtime_error);
    EXPECT_EQ(store.loadLocalData("gift.json"), (json{{"v", 1}}));
    // Names that would leave the documents folder are refused.
    EXPECT_FALSE(store.saveLocalData(json{{"v", 4}}, "../escape.json"));
    EXPECT_FALSE(store.saveLocalData(json{{"v", 4}}, "/tmp/escape.json"));
    EXPECT_FALSE(store.loadLocalData("../gift.json"));
    EXPECT_FALSE(fs::exists(dir_.parent_path() / "escape.json"));
}

// What no save of the app looks like is not read at all: a file larger than
// any the app writes, something that is not a plain file, JSON nested deeper
// than any save. Each gives nothing, with a log line naming the file.
TEST_F(SaveDataTest, FilesNoSaveLooksLikeAreNotRead) {
    LocalStore store(dir_.string());
    // Valid JSON, just too large (before the cap it was read and decoded whole).
    const std::string big = "{\"pad\":\"" + std::string(lumeko::kMaxSaveFileBytes, 'x') + "\"}";
    writeRaw("big.json", big);
    // At the cap exactly: still read.
    const std::string atCap =
        "{\"pad\":\"" + std::string(lumeko::kMaxSaveFileBytes - 10, 'x') + "\"}";
    ASSERT_EQ(atCap.size(), lumeko::kMaxSaveFileBytes);
    writeRaw("cap.json", atCap);
    // An endless device: reading it would never end.
    fs::create_symlink("/dev/zero", dir_ / "zero.json");
    // A pipe nobody writes to: opening it must not wait.
    ASSERT_EQ(::mkfifo((dir_ / "pipe.json").c_str(), 0600), 0);
    fs::create_directories(dir_ / "folder.json");
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    writeRaw("deep.json", deep);

    std::vector<std::string> errors;
    lk::Log::setSink([&](const json& j) {
        if (j.value("ev", "") == "error") errors.push_back(j.value("msg", ""));
    });
    struct Case {
        const char* file;
        const char* logged;
    };
    const Case cases[] = {{"big.json", "more than any save"},
                          {"zero.json", "not a plain file"},
                          {"pipe.json", "not a plain file"},
                          {"folder.json", "not a plain file"},
                          {"deep.json", "nested deeper"}};
    for (const auto& c : cases) {
        errors.clear();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(store.loadLocalData(c.file)) << c.file;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.file;
        ASSERT_EQ(errors.size(), 1u) << c.file;
        EXPECT_NE(errors[0].find(c.file), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
        EXPECT_TRUE(store.present(c.file)) << c.file;
    }
    errors.clear();
    EXPECT_TRUE(store.loadLocalData("cap.json"));
    EXPECT_FALSE(store.loadLocalData("missing.json"));
    EXPECT_FALSE(store.present("missing.json"));
    EXPECT_TRUE(errors.empty()) << "a missing file is the normal first run";
    lk::Log::setSink(nullptr);
}

// Every broken copy is kept under its own number, the oldest going first
// once there are more than a few; a copy from before the numbering stays the oldest.
TEST_F(SaveDataTest, EachBrokenCopyIsKeptUnderItsOwnNumber) {
    LocalStore store(dir_.string());
    EXPECT_FALSE(store.keepAside("gift.json")) << "nothing to keep";
    writeRaw("gift.json.bad", "legacy");
    for (int i = 1; i <= 3; ++i) {
        writeRaw("gift.json", "broken " + std::to_string(i));
        ASSERT_TRUE(store.keepAside("gift.json"));
        EXPECT_FALSE(fs::exists(dir_ / "gift.json"));
    }
    EXPECT_EQ(store.keptCopies("gift.json"),
              (std::vector<std::string>{"gift.json.bad", "gift.json.bad.1", "gift.json.bad.2",
                                        "gift.json.bad.3"}));
    EXPECT_EQ(readRaw("gift.json.bad"), "legacy");
    EXPECT_EQ(readRaw("gift.json.bad.1"), "broken 1");
    EXPECT_EQ(readRaw("gift.json.bad.3"), "broken 3");
    for (int i = 4; i <= 7; ++i) {
        writeRaw("gift.json", "broken " + std::to_string(i));
        ASSERT_TRUE(store.keepAside("gift.json"));
    }
    const std::vector<std::string> kept = store.keptCopies("gift.json");
    ASSERT_EQ(kept.size(), lumeko::kKeptCopies);
    EXPECT_EQ(kept.front(), "gift.json.bad.3");
    EXPECT_EQ(kept.back(), "gift.json.bad.7");
    for (int i = 3; i <= 7; ++i)
        EXPECT_EQ(readRaw("gift.json.bad." + std::to_string(i)), "broken " + std::to_string(i));
    // Numbers count as numbers (10 after 9), and other files are left alone.
    writeRaw("gift.json.bad.9", "nine");
    writeRaw("gift.json.bad.x", "not a copy");
    writeRaw("app_settings.json.bad.1", "another file's copy");
    writeRaw("gift.json", "broken 10");
    ASSERT_TRUE(store.keepAside("gift.json"));
    EXPECT_EQ(readRaw("gift.json.bad.10"), "broken 10");
    EXPECT_EQ(store.keptCopies("gift.json").back(), "gift.json.bad.10");
    EXPECT_TRUE(fs::exists(dir_ / "gift.json.bad.x"));
    EXPECT_TRUE(fs::exists(dir_ / "app_settings.json.bad.1"));
    // A link is moved aside itself; what it points to is not touched.
    fs::create_symlink("/dev/zero", dir_ / "gift.json");
    ASSERT_TRUE(store.keepAside("gift.json"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "gift.json.bad.11"));
}

TEST(Settings, DecodedRecords) {
    struct Case {
        const char* what;
        std::optional<json> file;
        bool kid, music;
    };
    const Case cases[] = {
        {"no file", std::nullopt, false, true},
        {"both keys", json{{"_isKidmode", true}, {"_bgMusic", false}}, true, false},
        {"only kids mode: music off", json{{"_isKidmode", true}}, true, false},
        {"empty record", json::object(), false, false},
        {"wrong types count as off", json{{"_isKidmode", "yes"}, {"_bgMusic", 1}}, false, false},
        {"not a record", json::array({true, true}), false, true},
        {"a number", json(3), false, true},
    };
    for (const auto& c : cases) {
        const Settings s = lumeko::settingsFromJson(c.file);
        EXPECT_EQ(s._isKidmode, c.kid) << c.what;
        EXPECT_EQ(s._bgMusic, c.music) << c.what;
    }
    EXPECT_EQ(lumeko::settingsToJson({true, false}),
              (json{{"_isKidmode", true}, {"_bgMusic", false}}));
}

TEST(Gift, RecordsAreNormalisedToTenWholeCounts) {
    using A = std::array<int, 10>;
    struct Case {
        const char* what;
        json file;
        A small, large;
        bool complete;
    };
    const A zero{};
    const Case cases[] = {
        {"complete",
         json{{"smallSticker", {2, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
              {"largeSticker", {1, 1, 1, 1, 1, 1, 1, 1, 1, 9}}},
         A{2, 0, 1}, A{1, 1, 1, 1, 1, 1, 1, 1, 1, 9}, true},
        {"no lists", json::object(), zero, zero, false},
        {"one list missing", json{{"smallSticker", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}},
         A{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, zero, false},
        {"short list",
         json{{"smallSticker", {4, 5}}, {"largeSticker", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}}, A{4, 5},
         A{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false},
        {"long list",
         json{{"smallSticker", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 7, 7}},
              {"largeSticker", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}},
         A{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, A{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false},
        {"bad entries",
         json{{"smallSticker", {"3", nullptr, -2, 2.7, true, 6, 0, 0, 0, 0}},
              {"largeSticker", "many"}},
         A{0, 0, 0, 2, 0, 6}, zero, false},
        {"not a record", json::array({1, 2}), zero, zero, false},
    };
    for (const auto& c : cases) {
        bool complete = !c.complete;
        const GiftRecord g = lumeko::giftFromJson(c.file, &complete);
        EXPECT_EQ(g.smallSticker, c.small) << c.what;
        EXPECT_EQ(g.largeSticker, c.large) << c.what;
        EXPECT_EQ(complete, c.complete) << c.what;
    }
}

TEST(Gift, EncodesAsTwoListsOfTen) {
    GiftRecord g;
    g.smallSticker[0] = 3;
    g.largeSticker[9] = 12;
    const json j = lumeko::giftToJson(g);
    EXPECT_EQ(j["smallSticker"], json({3, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(j["largeSticker"], json({0, 0, 0, 0, 0, 0, 0, 0, 0, 12}));
    EXPECT_EQ(lumeko::giftFromJson(j), g);
}

}  // namespace
