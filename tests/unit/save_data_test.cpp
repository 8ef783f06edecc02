#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "framework/save_data.hpp"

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
