// Start-up: the order of its steps and modules, and the state it leaves.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "boot/boot.hpp"
#include "controls/preset_controls.hpp"
#include "framework/app.hpp"
#include "framework/loading.hpp"
#include "framework/startup.hpp"
#include "platform/backend/raster.hpp"
#include "platform/engine.hpp"
#include "platform/physics/physics.hpp"
#include "platform/system/log.hpp"

namespace {

namespace fs = std::filesystem;
using lumeko::App;
using nlohmann::json;

// Each test gets an empty documents directory and starts the app in it through boot(). A test that
// needs save files must write them before boot(), because start-up reads them. One that boots
// again must first reset app_ and then engine_.
class StartupTest : public testing::Test {
  protected:
    // The process id and the test name keep tests that run side by side out of each other's files.
    // The directory is wiped before it is made, since an id can come round again and old save
    // files would change what start-up reads.
    void SetUp() override {
        docs_ = fs::temp_directory_path() /
                ("lumeko_startup_" + std::to_string(::getpid()) + "_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(docs_);
        fs::create_directories(docs_);
    }
    void TearDown() override {
        // The app was built on a reference to the engine, so it has to go first.
        app_.reset();
        engine_.reset();
        lk::detail::closeFonts();  // the font cache outlives an engine
        fs::remove_all(docs_);
    }
    // The returned reference lives only until app_ is reset. Assigning engine_ destroys the engine
    // before it, which is why no older app may still stand on it when this is called again. The
    // fixed default seed makes the drawn values the same on each run, and the audio backend
    // factory yields null, so the app gets no backend to play through.
    App& boot(std::string platform = "linux", std::string env = "simulator",
              std::uint32_t seed = 7) {
        engine_ = std::make_unique<lk::Engine>(
            lk::EngineOptions{.system = {.environment = env, .platform = platform},
                              .assetDir = LUMEKO_SOURCE_DIR "/assets",
                              .documentsDir = docs_.string()});
        app_ = std::make_unique<App>(
            *engine_, lumeko::AppOptions{
                         .seed = seed, .audioBackend = [] { return nullptr; }, .parts = lumeko::appParts()});
        app_->start();
        return *app_;
    }
    // Binary mode keeps the bytes exactly as given, which the later whole-file comparisons rely
    // on. An existing file of that name is replaced.
    void writeDoc(const std::string& name, const std::string& text) {
        std::ofstream(docs_ / name, std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty string, so comparing the result with some
    // text also proves that the file is there.
    std::string readDoc(const std::string& name) {
        std::ifstream in(docs_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path docs_;
    // Members are destroyed in reverse order, so keeping engine_ declared before app_ lets the app
    // go first here too.
    std::unique_ptr<lk::Engine> engine_;
    std::unique_ptr<App> app_;
};

// The log is compared line by line with the full list, so a step that is missing, doubled or out
// of place fails. The modules run inside step 17: their lines stand before "step 17 modules",
// which is logged when they are done.
TEST_F(StartupTest, StepsAndModulesRunInOrder) {
    App& app = boot();
    const std::vector<std::string> want = {"step 1 diagnostics",
                                           "step 2 mix audio",
                                           "step 3 seed",
                                           "step 4 screen",
                                           "step 5 physics",
                                           "step 6 global",
                                           "step 7 settings",
                                           "step 8 gift",
                                           "step 9 listeners",
                                           "step 10 sound length",
                                           "step 11 rewards",
                                           "step 12 lists",
                                           "step 13 volumes",
                                           "step 14 paths",
                                           "step 15 aspect",
                                           "step 16 platform name",
                                           "module gfunc",
                                           "module easing",
                                           "module movieludra",
                                           "module mathlib",
                                           "module stringlib",
                                           "module tablelib",
                                           "module animation",
                                           "module func",
                                           "module ranlevel",
                                           "step 17 modules",
                                           "step 18 overlay hidden",
                                           "step 19 content",
                                           "step 20 picture loader",
                                           "step 21 hand",
                                           "step 22 loading"};
    // Modules that later work adds come in at their places; what is here
    // keeps its order.
    std::vector<std::string> got;
    // Only these five names are passed over, wherever they stand. Any other new module line
    // reaches the comparison and has to be added to the list at its place.
    for (const auto& line : app.startupLog()) {
        if (line == "module presetControls" || line == "module control" || line == "module page" ||
            line == "module trace" || line == "module parentalGates")
            continue;
        got.push_back(line);
    }
    EXPECT_EQ(got, want);
    EXPECT_EQ(engine_->scenes().current(), lumeko::kLoadingScene);
    // Start-up runs once.
    app.start();
    // The second start() must add nothing to the log, so its first step is still found exactly
    // once.
    EXPECT_EQ(std::count(app.startupLog().begin(), app.startupLog().end(), "step 1 diagnostics"),
              1);
}

// No save file exists here, so these are the values start-up sets by itself. They also serve as
// the reference for the tests below, in which unreadable files must lead back to the same
// defaults.
TEST_F(StartupTest, FreshInstall) {
    App& app = boot();
    const lumeko::Global& g = app.global();
    EXPECT_TRUE(g.music);
    EXPECT_FALSE(g._isKidmode);
    EXPECT_FALSE(g.isTouch);
    EXPECT_FALSE(g.auto_);
    EXPECT_EQ(g.countWin, 0);
    // The value is drawn from the seed, so only its range is checked here;
    // MaxWinIsDrawnFromFiveToThirteen checks that both ends are reached.
    EXPECT_GE(g.maxWin, 5);
    EXPECT_LE(g.maxWin, 13);
    EXPECT_EQ(g.sticker, 0);
    EXPECT_EQ(g.pageName, "play");
    EXPECT_EQ(g.imagepath, "image/");
    EXPECT_EQ(g.audiopath, "audio/common/");
    EXPECT_EQ(g.audioFileType, ".mp3");
    EXPECT_EQ(g.dxScale, 1);
    EXPECT_EQ(g.dyScale, 1);
    EXPECT_TRUE(g.audio.empty());  // the loading screen loads them later
    EXPECT_EQ(g._appGift, lumeko::GiftRecord{});
    ASSERT_TRUE(g.hand);
    EXPECT_EQ(g.hand->alpha, 0);
    EXPECT_EQ(g.color.size(), 9u);  // the content tables
    EXPECT_EQ(g.color.front().name, "white");
    EXPECT_EQ(g.letter.size(), 26u);
    // The zero record is written; no settings file is.
    EXPECT_EQ(json::parse(readDoc("gift.json")), (json{{"smallSticker", std::vector<int>(10, 0)},
                                                       {"largeSticker", std::vector<int>(10, 0)}}));
    EXPECT_FALSE(fs::exists(docs_ / "app_settings.json"));
    // The lookup gives a pointer, which is checked before it is read.
    auto* name = engine_->scenes().variable<std::string>("platformName");
    ASSERT_TRUE(name);
    EXPECT_EQ(*name, "linux");
    EXPECT_TRUE(engine_->system().keepAwake());
    EXPECT_TRUE(engine_->system().multitouch());
    EXPECT_NEAR(app.audio().getVolume(12), 0.6, 1e-9);
    EXPECT_NEAR(app.audio().getVolume(13), 0.6, 1e-9);
    EXPECT_FALSE(app.physics().isRunning()) << "started and paused at once";
    EXPECT_DOUBLE_EQ(app.physics().gravity().x, -0.3);
    EXPECT_DOUBLE_EQ(app.physics().gravity().y, -1.9);
    EXPECT_FALSE(app.isTV());
    // The lookup gives null on this platform, which is no TV, so a caller has to check before it
    // uses the controls.
    EXPECT_EQ(lumeko::presetControls(app), nullptr);
}

// Each case lays down its files, boots once and checks both the state in memory and what is left
// on disk. A settings file that decodes but lacks _bgMusic turns the music off, while a missing or
// undecodable file leaves it on. The sticker count is the number of different pictures held and
// not their total: {2, 0, 1} gives 2, and {1, 1, 1} gives 3.
TEST_F(StartupTest, SavedStateIsRead) {
    struct Case {
        const char* what;
        std::string settings;  // "" : no file
        std::string gift;
        bool music, kid;
        int sticker;
        // Entries left out of an initializer are zero, so {2, 0, 1} stands for ten counts. The
        // short gift list in the file is filled up with zeros in the same way.
        std::array<int, 10> small;
    };
    const Case cases[] = {
        {"only kids mode: music off", R"({"_isKidmode": true})", "", false, true, 0, {}},
        {"both settings", R"({"_isKidmode": false, "_bgMusic": true})", "", true, false, 0, {}},
        {"settings not decodable", "{\"_bgMu", "", true, false, 0, {}},
        {"recount counts pictures",
         "",
         R"({"smallSticker": [2,0,1,0,0,0,0,0,0,0], "largeSticker": [0,0,0,0,0,0,0,0,0,0]})",
         true,
         false,
         2,
         {2, 0, 1}},
        {"short gift list", "", R"({"smallSticker": [1,1,1]})", true, false, 3, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Everything from the case before has to go, or its gift file would be read again and a
        // file kept aside earlier would push the next one on to a higher number.
        fs::remove_all(docs_);
        fs::create_directories(docs_);
        if (!c.settings.empty()) writeDoc("app_settings.json", c.settings);
        if (!c.gift.empty()) writeDoc("gift.json", c.gift);
        App& app = boot();
        EXPECT_EQ(app.global().music, c.music);
        EXPECT_EQ(app.global()._isKidmode, c.kid);
        EXPECT_EQ(app.global().sticker, c.sticker);
        EXPECT_EQ(app.global()._appGift.smallSticker, c.small);
        // Start-up never writes the settings, nor rewrites a gift file it could
        // read; a settings file it cannot read is kept aside, whole.
        if (std::string(c.what) == "settings not decodable") {
            // The broken file is moved and not copied: its old name is free afterwards, and no
            // default settings are written in its place.
            EXPECT_FALSE(fs::exists(docs_ / "app_settings.json"));
            EXPECT_EQ(readDoc("app_settings.json.bad.1"), c.settings);
        } else if (!c.settings.empty()) {
            EXPECT_EQ(readDoc("app_settings.json"), c.settings);
        }
        if (!c.gift.empty()) {
            // This holds for the short list too. It has ten entries in memory but keeps its three
            // on disk until something saves the record.
            EXPECT_EQ(readDoc("gift.json"), c.gift);
        }
        // The next boot() replaces the engine, so the app that refers to it is dropped first.
        app_.reset();
        engine_.reset();
    }
}

// A file that breaks off in the middle gives no partial result: the counts 3 and 1 that can still
// be made out in it are not taken over. The record starts from zero, and the old text stays
// readable under the .bad name.
TEST_F(StartupTest, AnUndecodableGiftFileIsKeptAside) {
    writeDoc("gift.json", R"({"smallSticker": [3,1,0,0,0,0,)");
    App& app = boot();
    EXPECT_EQ(app.global()._appGift, lumeko::GiftRecord{});
    EXPECT_EQ(readDoc("gift.json.bad.1"), R"({"smallSticker": [3,1,0,0,0,0,)");
    EXPECT_EQ(json::parse(readDoc("gift.json"))["smallSticker"], json(std::vector<int>(10, 0)));
    // A second broken file later is kept beside the first, not over it.
    app_.reset();
    engine_.reset();
    // By now gift.json is the zero record written by the first boot, and this replaces it with new
    // broken text.
    writeDoc("gift.json", R"({"largeSticker": [7,)");
    boot();
    EXPECT_EQ(readDoc("gift.json.bad.1"), R"({"smallSticker": [3,1,0,0,0,0,)");
    EXPECT_EQ(readDoc("gift.json.bad.2"), R"({"largeSticker": [7,)");
}

// Save files no save of the app looks like: not read, kept aside whole, and
// the app starts on the defaults (and writes the zero gift record anew).
TEST_F(StartupTest, SaveFilesNoSaveLooksLikeAreKeptAsideAndTheDefaultsUsed) {
    // Apart from its size of a little over 2 MiB (2 << 20 is 2,097,152 bytes of padding) this is
    // valid JSON, and its values are the opposite of the defaults. If it were read after all, kids
    // mode would be on and the music off.
    const std::string bigSettings =
        R"({"_isKidmode": true, "_bgMusic": false, "pad": ")" + std::string(2 << 20, 'x') + "\"}";
    // The brackets balance, so this is valid JSON too, and at about 200 KB it is far smaller than
    // the padded files. What sets it apart is the depth of 100,000 arrays, which a parser that
    // calls itself for each level could not follow without using up its stack.
    const std::string deepGift = R"({"smallSticker": [5,0,0,0,0,0,0,0,0,0], "x": )" +
                                 std::string(100000, '[') + std::string(100000, ']') + "}";
    struct Case {
        const char* what;
        // The files are made by a function and not listed as text, because one case needs links.
        // It runs only after the directory has been made anew.
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a settings file larger than any save", [&] { writeDoc("app_settings.json", bigSettings); }},
        {"a gift file larger than any save",
         [&] {
             writeDoc("gift.json", R"({"smallSticker": [5,0,0,0,0,0,0,0,0,0], "pad": ")" +
                                       std::string(2 << 20, 'x') + "\"}");
         }},
        {"links to an endless device",
         [&] {
             // Reading /dev/zero never comes to an end, so an app that tried to read the whole
             // file would hang here and not merely fail a check.
             fs::create_symlink("/dev/zero", docs_ / "app_settings.json");
             fs::create_symlink("/dev/zero", docs_ / "gift.json");
         }},
        {"a gift file nested too deeply", [&] { writeDoc("gift.json", deepGift); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(docs_);
        fs::create_directories(docs_);
        c.make();
        // Holds what stood under each name before the boot. A link is noted by its target behind
        // "-> ", a plain file by its full text, and a name without a file gets no entry.
        std::map<std::string, std::string> before;
        for (const char* f : {"app_settings.json", "gift.json"}) {
            // The link test has to come first: exists() follows a link and finds the device, and
            // readDoc() would then read without end.
            if (fs::is_symlink(docs_ / f))
                before[f] = "-> " + fs::read_symlink(docs_ / f).string();
            else if (fs::exists(docs_ / f))
                before[f] = readDoc(f);
        }
        App& app = boot();
        EXPECT_FALSE(app.global()._isKidmode);
        EXPECT_TRUE(app.global().music);
        EXPECT_EQ(app.global()._appGift, lumeko::GiftRecord{});
        for (const auto& [f, was] : before) {
            const fs::path kept = docs_ / (f + ".bad.1");
            // rfind with position 0 can match only at the very start, so this asks whether the
            // text begins with the link mark.
            if (was.rfind("-> ", 0) == 0) {
                // The link itself must have been renamed. Had its content been copied, a plain
                // file would stand here.
                ASSERT_TRUE(fs::is_symlink(kept)) << f;
                EXPECT_EQ("-> " + fs::read_symlink(kept).string(), was);
            } else {
                // The texts are compared inside EXPECT_TRUE, so that a failure prints the file
                // name and not two copies of 2 MiB of text.
                EXPECT_TRUE(readDoc(f + ".bad.1") == was) << f << " not kept whole";
            }
        }
        // This holds in the gift-only cases as well, where there was no settings file to begin
        // with. In the settings-only case the zero gift record below is the one a fresh install
        // gets.
        EXPECT_FALSE(fs::exists(docs_ / "app_settings.json"));
        EXPECT_EQ(json::parse(readDoc("gift.json"))["smallSticker"], json(std::vector<int>(10, 0)));
        app_.reset();
        engine_.reset();
    }
}

// Each block resets app and engine itself, because the next boot() must not replace an engine that
// an app still uses.
TEST_F(StartupTest, PlatformsAndEnvironments) {
    {
        App& app = boot("WinPhone");
        EXPECT_EQ(app.global().audiopath, "audio/winphone/");
        EXPECT_EQ(app.global().audioFileType, ".ogg");
        // The path is put together from audiopath, the sound's name and audioFileType, so both
        // parts have to change together for a platform.
        EXPECT_EQ(app.global().soundPath("menu"), "audio/winphone/menu.ogg");
        app_.reset();
        engine_.reset();
    }
    // Switched on beforehand, so that both the switching off at start-up and the return to the old
    // value after the app is gone can be seen.
    lk::Log::setDiagnostics(true);
    {
        boot("android", "device");
        EXPECT_FALSE(lk::Log::diagnostics()) << "diagnostics are off outside the simulator";
        EXPECT_EQ(*engine_->scenes().variable<std::string>("platformName"), "android");
        app_.reset();
        engine_.reset();
    }
    EXPECT_TRUE(lk::Log::diagnostics()) << "a thrown-away app gives the setting back";
}

// A run of 60 fixed seeds makes the result repeatable. The set is sorted, so its first and last
// elements are the smallest and the largest draw, and both ends of the range must turn up.
TEST_F(StartupTest, MaxWinIsDrawnFromFiveToThirteen) {
    std::set<int> seen;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        App& app = boot("linux", "simulator", seed);
        seen.insert(app.global().maxWin);
        app_.reset();
        engine_.reset();
    }
    EXPECT_EQ(*seen.begin(), 5);
    EXPECT_EQ(*seen.rbegin(), 13);
}

// The axis with more content points per pixel keeps the factor 1, and the other gets the ratio of
// the smaller to the larger. For 1920 x 1080 these are 800 / 1920 = 0.4167 and 480 / 1080 =
// 0.4444, so dx is 0.9375. For 1024 x 768 they are 0.78125 and 0.625, so dy is 0.8.
TEST(StartupRules, AspectFactors) {
    struct Case {
        double screenW, screenH, dx, dy;
    };
    // Content points per screen pixel are 800 / width and 480 / height.
    const Case cases[] = {
        {800, 480, 1, 1}, {1920, 1080, 0.9375, 1}, {1024, 768, 1, 0.8}, {1600, 960, 1, 1}};
    for (const auto& c : cases) {
        const auto [dx, dy] = lumeko::aspectFactors(800 / c.screenW, 480 / c.screenH);
        EXPECT_NEAR(dx, c.dx, 1e-12) << c.screenW << "x" << c.screenH;
        EXPECT_NEAR(dy, c.dy, 1e-12) << c.screenW << "x" << c.screenH;
    }
    // Zero and not-a-number give no usable ratio, so both factors fall back to 1 and the layout
    // stays unscaled.
    EXPECT_EQ(lumeko::aspectFactors(0, 1), (std::pair<double, double>{1, 1}));
    EXPECT_EQ(lumeko::aspectFactors(std::nan(""), 1), (std::pair<double, double>{1, 1}));
}

TEST(StartupRules, SharedSoundsAndRecount) {
    const auto& sounds = lumeko::sharedSounds();
    // The size is asserted first because the lines below index into the table.
    ASSERT_EQ(sounds.size(), 17u);
    EXPECT_STREQ(sounds.front().key, "amenu");
    // The key a sound is looked up by and the name of its file can differ, as they do here.
    EXPECT_STREQ(sounds[10].key, "handff");
    EXPECT_STREQ(sounds[10].file, "hand");
    EXPECT_STREQ(sounds.back().file, "xylophone");
    lumeko::GiftRecord g;
    g.smallSticker = {2, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    // Two of the first picture and one of the third are three stickers but two different pictures,
    // and the pictures are what counts.
    EXPECT_EQ(lumeko::stickerRecount(g), 2);
}

}  // namespace
