// Power loss during a save: a child process saves the gift record and the
// settings through the app's save code in a tight loop and is killed
// (SIGKILL) at a random moment, a few hundred times. After every kill both
// files decode and hold one whole generation - the one before or a later
// one, never a mix of two, never empty - and the folder does not fill with
// the debris of interrupted writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include <nlohmann/json.hpp>

#include "framework/save_data.hpp"

namespace lumeko {
namespace {

namespace fs = std::filesystem;

// Generation n: every sticker count is n; kids mode is n's parity and music
// its opposite, so a settings file from two generations would show.
GiftRecord giftOf(int n) {
    GiftRecord g;
    g.smallSticker.fill(n);
    g.largeSticker.fill(n);
    return g;
}
Settings settingsOf(int n) {
    return {._isKidmode = n % 2 == 1, ._bgMusic = n % 2 == 0};
}

// The generation the files hold, or -1 (with a test failure) when they are
// not whole.
int generationIn(const LocalStore& store) {
    auto giftData = store.loadLocalData(kGiftFile);
    auto settingsData = store.loadLocalData(kSettingsFile);
    EXPECT_TRUE(giftData.has_value()) << "gift.json does not decode";
    EXPECT_TRUE(settingsData.has_value()) << "app_settings.json does not decode";
    if (!giftData || !settingsData) return -1;
    bool complete = false;
    const GiftRecord g = giftFromJson(*giftData, &complete);
    EXPECT_TRUE(complete) << giftData->dump();
    const int n = g.smallSticker[0];
    EXPECT_EQ(g, giftOf(n)) << "a gift record mixed from two saves: " << giftData->dump();
    const Settings s = settingsFromJson(settingsData);
    EXPECT_NE(s._isKidmode, s._bgMusic) << settingsData->dump();
    return n;
}

// The child: from the generation on disk, saves gift then settings of the
// next generations until it is killed. Writes one byte to `ready` once the
// loop runs.
[[noreturn]] void saveForever(const std::string& folder, int ready) {
    const LocalStore store(folder);
    auto g = store.loadLocalData(kGiftFile);
    int n = g ? giftFromJson(*g).smallSticker[0] : 0;
    bool told = false;
    for (;;) {
        ++n;
        store.saveLocalData(giftToJson(giftOf(n)), kGiftFile);
        store.saveLocalData(settingsToJson(settingsOf(n)), kSettingsFile);
        if (!told) {
            const char c = 1;
            (void)!::write(ready, &c, 1);
            told = true;
        }
    }
}

TEST(PowerLoss, KilledSavesLeaveWholeFilesOfOneGeneration) {
    const fs::path dir =
        fs::temp_directory_path() / ("lumeko-h14-power-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const LocalStore store(dir.string());
    ASSERT_TRUE(store.saveLocalData(giftToJson(giftOf(0)), kGiftFile));
    ASSERT_TRUE(store.saveLocalData(settingsToJson(settingsOf(0)), kSettingsFile));

    std::mt19937 rng(14);
    int last = 0, advanced = 0;
    constexpr int kKills = 300;
    for (int k = 0; k < kKills; ++k) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            saveForever(dir.string(), fds[1]);
        }
        ::close(fds[1]);
        char c;
        ASSERT_EQ(::read(fds[0], &c, 1), 1) << "the saving child did not start";
        ::close(fds[0]);
        ::usleep(std::uniform_int_distribution<unsigned>(0, 3000)(rng));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));

        const int n = generationIn(store);
        ASSERT_GE(n, last) << "after kill " << k << " the files went back in time";
        advanced += n > last;
        last = n;
    }
    EXPECT_GT(advanced, kKills / 2) << "the child rarely got a save done";
    // Interrupted writes leave their temporary file; the next save of the
    // same file clears them, so at most one per file remains.
    int debris = 0;
    for (const auto& e : fs::directory_iterator(dir))
        debris += e.path().filename().string().find(".tmp.") != std::string::npos;
    EXPECT_LE(debris, 2);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace lumeko
