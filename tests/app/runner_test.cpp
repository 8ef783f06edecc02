// Runs the headless runner binary on small scripts and checks its log, its
// files and its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

class RunnerTest : public ::testing::Test {
  protected:
    fs::path dir;
    std::vector<nlohmann::json> log;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("lumeko-runner-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the script; returns the exit status and fills `log`.
    int run(const std::string& script, const std::string& extra = "") {
        std::string exe = std::string(LUMEKO_BINARY_DIR) + "/lumeko-headless";
        EXPECT_TRUE(fs::exists(exe)) << "build lumeko-headless first";
        std::ofstream(dir / "script.txt") << script;
        std::string cmd = exe + " --script " + (dir / "script.txt").string() + " --log " +
                          (dir / "log.jsonl").string() + " --shots " + (dir / "shots").string() +
                          " --documents " + (dir / "docs").string() + " " + extra + " >" +
                          (dir / "out.txt").string() + " 2>&1";
        int status = std::system(cmd.c_str());
        log.clear();
        std::ifstream in(dir / "log.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << line;
            EXPECT_TRUE(j.contains("t") && j.contains("ev")) << line;
            log.push_back(j);
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::vector<nlohmann::json> events(const std::string& ev) const {
        std::vector<nlohmann::json> out;
        for (auto& j : log) {
            if (j["ev"] == ev) out.push_back(j);
        }
        return out;
    }
};

TEST_F(RunnerTest, ScriptDrivesTheAppAndLogsWhatHappened) {
    // Whatever the app opens first is logged as a scene at app time 0.
    ASSERT_EQ(run("wait 100\n"), 0);
    auto first = events("scene");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0]["t"], 0);
    const std::string scene = first[0]["name"];

    int rc =
        run("# a comment line\n"
            "expect scene " +
            scene +
            "   # and a trailing comment\n"
            "shot first\n"
            "dump tree\n"
            "suspend\n"
            "resume\n"
            "wait 500\n"
            "stats\n");
    EXPECT_EQ(rc, 0) << std::ifstream(dir / "out.txt").rdbuf();
    auto stats = events("stats");
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_GE(stats[0]["t"].get<int>(), 500);
    EXPECT_GT(stats[0]["displayObjects"].get<int>(), 0);
    EXPECT_TRUE(stats[0].contains("timers") && stats[0].contains("tweens"));
    EXPECT_TRUE(events("fail").empty());

    // The screenshot is a PNG; the dump is the display tree.
    std::ifstream png(dir / "shots" / "first.png", std::ios::binary);
    char sig[8] = {};
    png.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    std::ifstream dumpFile(dir / "shots" / "tree.json");
    auto tree = nlohmann::json::parse(dumpFile, nullptr, false);
    ASSERT_FALSE(tree.is_discarded());
    EXPECT_EQ(tree["kind"], "group");
    ASSERT_TRUE(tree["children"].is_array());
    EXPECT_EQ(tree["children"][0]["name"], "scenes");
    EXPECT_EQ(tree["children"][0]["bounds"].size(), 4u);
}

TEST_F(RunnerTest, FailedExpectationsAndBadCommandsExitWithOne) {
    struct Case {
        std::string script;
        int rc;
    };
    for (const Case& c : {
             Case{"wait 10\n", 0},
             Case{"expect scene no.such.scene\n", 1},
             Case{"until scene elsewhere 300\n", 1},
             Case{"alert Ok\n", 1},  // no alert is open
             Case{"frobnicate\n", 1},
             Case{"wait soon\n", 1},
             Case{"drag 1 2 3\n", 1},
             Case{"tapimg no-such-picture\n", 1},
             Case{"taptext no such text anywhere\n", 1},
             Case{"quit\nexpect scene nowhere\n", 0},
             Case{"goto script.no_such.learn1\n", 1},
             Case{"goto\n", 1},
         }) {
        EXPECT_EQ(run(c.script), c.rc) << c.script;
    }
    run("until scene elsewhere 300\n");
    auto fails = events("fail");
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_GE(fails[0]["t"].get<int>(), 300);  // it waited the whole time
}

// goto opens any scene by name: a lesson with its category chosen (its page
// turn stays in the category), a lesson no row lists, and a shell screen.
TEST_F(RunnerTest, GotoOpensAnySceneByName) {
    int rc =
        run("wait 1000\n"
            "goto script.counting.learn3\n"
            "until scene script.counting.learn3 3000\n"
            "wait 3000\n"
            "goto script.counting.learn9a\n"
            "until scene script.counting.learn9a 3000\n"
            "wait 2000\n"
            "goto script.sticker_gift\n"
            "until scene script.sticker_gift 3000\n");
    EXPECT_EQ(rc, 0) << std::ifstream(dir / "out.txt").rdbuf();
    EXPECT_TRUE(events("fail").empty());
    bool asked = false;
    for (const auto& c : events("caption")) asked = asked || !c["text"].get<std::string>().empty();
    EXPECT_TRUE(asked) << "the lesson asked its question";
}

// A lesson opened at once, before the loading screen got to the shared
// sounds, still clicks and chimes: what its log and shots show is what a
// child entering it from the chooser hears.
TEST_F(RunnerTest, GotoAtOnceKeepsTheSharedSounds) {
    int rc =
        run("goto script.letters.learn31\n"
            "wait 4000\n"
            "tapimg image/letter/\n"
            "wait 1500\n");
    EXPECT_EQ(rc, 0) << std::ifstream(dir / "out.txt").rdbuf();
    std::vector<std::string> clicks, nameless;
    for (const auto& s : events("sound")) {
        const std::string file = s["file"].get<std::string>();
        if (file.find("click1") != std::string::npos) clicks.push_back(file);
        if (file.empty()) nameless.push_back(s.dump());
    }
    EXPECT_FALSE(clicks.empty()) << "the tap on the letter clicked";
    EXPECT_TRUE(nameless.empty()) << "sounds played that were never loaded: " << nameless.size()
                                  << ", the first " << (nameless.empty() ? "" : nameless[0]);
}

// The words that bring a reward and pick the screen's shape, for looking at
// the sticker reward on each screen: "reward 10" brings the set's last
// sticker at the next page turn, traded for a large one.
TEST_F(RunnerTest, RewardAndScreenShapeForTheLook) {
    int rc = run(
        "until scene script.menu 3000\n"
        "goto script.shapes_colors.learn1\n"
        "reward 10\n"
        "wait 60000\n"
        "shot tablet\n",
        "--screen 1024x768 --model iPad");
    EXPECT_EQ(rc, 0) << std::ifstream(dir / "out.txt").rdbuf();
    int saves = 0;
    for (const auto& e : events("save")) saves += e["file"] == "gift.json";
    EXPECT_EQ(saves, 3);  // the zero record at the first start, then the small count and the trade
    const auto gift = nlohmann::json::parse(std::ifstream(dir / "docs" / "gift.json"), nullptr, false);
    int large = 0;
    for (const auto& n : gift["largeSticker"]) large += n.get<int>();
    EXPECT_EQ(large, 1);
    std::ifstream png(dir / "shots" / "tablet.png", std::ios::binary);
    std::string head(24, '\0');
    png.read(head.data(), 24);
    auto be32 = [&head](int at) {
        return (unsigned(static_cast<unsigned char>(head[at])) << 24) |
               (unsigned(static_cast<unsigned char>(head[at + 1])) << 16) |
               (unsigned(static_cast<unsigned char>(head[at + 2])) << 8) |
               unsigned(static_cast<unsigned char>(head[at + 3]));
    };
    EXPECT_EQ(be32(16), 1024u);
    EXPECT_EQ(be32(20), 768u);
    EXPECT_EQ(run("reward 11\n"), 1);
    EXPECT_EQ(run("wait 10\n", "--screen 1024"), 2);
}

TEST_F(RunnerTest, TenMinutesOfAppTimeTakeFarLessWallTime) {
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(run("wait 600000\n"), 0);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(secs, 30);
    RecordProperty("wall_seconds", std::to_string(secs));
}

TEST_F(RunnerTest, AutoplayWritesScreenshotsEveryFewSeconds) {
    std::string exe = std::string(LUMEKO_BINARY_DIR) + "/lumeko-headless";
    std::string cmd = exe + " --autoplay --duration 10000 --shot-every 5000 --shots " +
                      (dir / "auto").string() + " --documents " + (dir / "docs").string() +
                      " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(fs::exists(dir / "auto" / "autoplay-0000.png"));
    EXPECT_TRUE(fs::exists(dir / "auto" / "autoplay-0001.png"));
    EXPECT_FALSE(fs::exists(dir / "auto" / "autoplay-0002.png"));
    // Without --shots it writes no picture, not even into the current folder.
    fs::create_directories(dir / "cwd");
    std::string plain = "cd " + (dir / "cwd").string() + " && " + exe +
                        " --autoplay --duration 10000 --documents " + (dir / "docs").string() +
                        " >/dev/null 2>&1";
    EXPECT_EQ(std::system(plain.c_str()), 0);
    EXPECT_TRUE(fs::is_empty(dir / "cwd"));
}

// Without a script the app is played: the chooser, lessons won by their own
// auto-solve with page turns between them, and home to the next category.
TEST_F(RunnerTest, AutoplayPlaysLessonsAndComesHome) {
    std::string exe = std::string(LUMEKO_BINARY_DIR) + "/lumeko-headless";
    std::string cmd = exe + " --autoplay --duration 120000 --shot-every 0 --log " +
                      (dir / "log.jsonl").string() + " --documents " + (dir / "docs").string() +
                      " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dir / "log.jsonl");
    std::vector<std::string> scenes;
    int errors = 0;
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.value("ev", "") == "scene") scenes.push_back(j.value("name", ""));
        errors += j.value("ev", "") == "error";
    }
    EXPECT_EQ(errors, 0);
    const auto at = [&](const std::string& name) {
        return std::find(scenes.begin(), scenes.end(), name);
    };
    ASSERT_NE(at("script.select_grade"), scenes.end());
    std::set<std::string> lessons;
    for (auto it = at("script.select_grade"); it != scenes.end(); ++it) {
        if (it->find(".learn") != std::string::npos) lessons.insert(*it);
    }
    EXPECT_GE(lessons.size(), 3u) << "page turns after auto-solved wins";
    EXPECT_GE(std::count(scenes.begin(), scenes.end(), "script.menu"), 2) << "home again";
}

}  // namespace
