/*
 * Checks how lk::Audio picks channels, times completions, caches decoded files and logs, all on a
 * clock the tests move by hand. The first group runs on a fake device that writes down what it is
 * asked; the later one runs the SDL_mixer backend on files made in a temporary directory. Time
 * passes for the audio only when a test calls update(), so a sound ends by its length and not by
 * what a device has played. The log's sink and time source are shared by the process, so whoever
 * sets them to local state must clear them again.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/audio/audio.hpp"
#include "platform/backend/sdl_audio.hpp"
#include "platform/system/log.hpp"

namespace {

namespace fs = std::filesystem;

// A clip that is nothing but a length, which is all the completion timing needs.
struct FakeClip : lk::AudioClip {
    explicit FakeClip(double ms) : ms(ms) {}
    double durationMs() const override { return ms; }
    double ms;
};

// Records what the channel logic asks of the device.
struct FakeBackend : lk::AudioBackend {
    std::map<std::string, double> files;  // decodable files and their lengths
    // Audio takes ownership of the backend, so the records live in the fixture and are reached by
    // pointer; a test can then read them without access to the backend.
    std::vector<std::string>* calls;
    std::map<int, double>* volumes;
    FakeBackend(std::vector<std::string>* c, std::map<int, double>* v) : calls(c), volumes(v) {}

    // A failed decode is a null clip plus an error text. Paths are matched exactly as they arrive.
    std::unique_ptr<lk::AudioClip> decode(const std::string& path, std::string& error) override {
        auto it = files.find(path);
        if (it == files.end()) {
            error = "no such file";
            return nullptr;
        }
        return std::make_unique<FakeClip>(it->second);
    }
    // Written as channel, then loops: an endless sound on channel 10 reads "start 10 -1", which a
    // test searches for.
    void start(int ch, const lk::AudioClip&, int loops) override {
        calls->push_back("start " + std::to_string(ch) + " " + std::to_string(loops));
    }
    void halt(int ch) override { calls->push_back("halt " + std::to_string(ch)); }
    void pause(int ch) override { calls->push_back("pause " + std::to_string(ch)); }
    void resume(int ch) override { calls->push_back("resume " + std::to_string(ch)); }
    // Keeps the last value for each channel, and leaves no entry among the calls.
    void setVolume(int ch, double v) override { (*volumes)[ch] = v; }
};

// Fixture for the channel logic: the audio, the log's time stamps and the tests share one variable
// as their clock, so logged times can be compared exactly.
class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sink is in place before the audio exists, so the log holds its records from the
        // start.
        lk::Log::setSink([this](const nlohmann::json& j) { log.push_back(j); });
        lk::Log::setTimeSource([this] { return now; });
        auto b = std::make_unique<FakeBackend>(&calls, &volumes);
        // The file table is filled before the move, since the pointer is empty afterwards.
        b->files = {{"a.mp3", 500}, {"b.mp3", 300}, {"c.mp3", 1000}, {"music.mp3", 2000}};
        audio = std::make_unique<lk::Audio>(std::move(b), [this] { return now; });
    }
    void TearDown() override {
        // The audio goes first, while the sink, the clock and the call list it may still use are
        // there. The two log hooks go next because they capture this fixture.
        audio.reset();
        lk::Log::setSink(nullptr);
        lk::Log::setTimeSource(nullptr);
    }
    // Advances the app clock frame by frame, as the main loop does.
    void runFor(double ms) {
        // Steps are a thirtieth of a second and the last is cut short to land on the end: 100 ms
        // is walked as 33.3, 66.7, 100. The small tolerance avoids an extra step for a rounding
        // remainder.
        const double end = now + ms;
        while (now + 1e-9 < end) {
            now = std::min(end, now + 1000.0 / 30.0);
            audio->update(now);
        }
    }
    // Gives channel and time as "1@100", with both cut to whole numbers, in the order logged.
    std::vector<std::string> events(const std::string& kind) const {
        std::vector<std::string> out;
        for (const auto& j : log) {
            if (j["ev"] == kind)
                out.push_back(std::to_string(int(j["ch"])) + "@" + std::to_string(int(j["t"])));
        }
        return out;
    }

    double now = 0;
    std::vector<std::string> calls;
    std::map<int, double> volumes;
    std::vector<nlohmann::json> log;
    std::unique_ptr<lk::Audio> audio;
};

TEST_F(AudioTest, FreeChannelIsTheLowestIdleOneAndPausedChannelsAreBusy) {
    auto a = audio->loadSound("a.mp3");
    // Taking channel 2 by number first leaves a gap, so the free plays must give 1 and then 3.
    EXPECT_EQ(audio->play(a, {.channel = 2}), 2);
    EXPECT_EQ(audio->play(a), 1);
    EXPECT_EQ(audio->play(a), 3);
    audio->pause(1);
    EXPECT_EQ(audio->play(a), 4);
    audio->stop(3);
    EXPECT_EQ(audio->findFreeChannel(), 3);
    EXPECT_EQ(audio->play(a), 3);
    // The count of 4 covers channels 1 to 4, so the paused one is included although
    // isChannelPlaying(1) is false.
    EXPECT_EQ(audio->playingChannels(), 4);
    EXPECT_FALSE(audio->isChannelPlaying(1));
    EXPECT_TRUE(audio->isChannelPaused(1));
    EXPECT_TRUE(audio->isChannelPlaying(2));
}

TEST_F(AudioTest, ReservedChannelsAreNeverTakenByAPlayOnNoChannel) {
    auto a = audio->loadSound("a.mp3");
    audio->reserveChannels({1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 32});
    EXPECT_TRUE(audio->isReserved(9));
    EXPECT_FALSE(audio->isReserved(7));
    // Free plays skip the plan's channels, all of them idle.
    std::vector<int> got;
    for (int i = 0; i < 4; ++i) got.push_back(audio->play(a));
    // 7 and 8 are the first numbers outside the set, and 9 to 14 are reserved, so the next are 15
    // and 16.
    EXPECT_EQ(got, (std::vector<int>{7, 8, 15, 16}));
    // A reserved channel still plays what is asked of it by number, and a stop
    // meant for it leaves the free plays alone.
    bool cut = false;
    audio->play(a, {.channel = 7});  // by number: cuts what was there
    // With 7, 8, 15 and 16 busy this lands on 17, and its completion would show if the stop of
    // channel 1 reached it.
    audio->play(a, {.onComplete = [&](const lk::SoundEvent& e) { cut = !e.completed; }});
    EXPECT_EQ(audio->play(a, {.channel = 1}), 1);
    audio->stop(1);
    EXPECT_FALSE(cut);
    // The five are 7, 8, 15, 16 and 17; channel 1 has been stopped.
    EXPECT_EQ(audio->playingChannels(), 5);
    // When only reserved channels are left, a free play finds none.
    for (int ch = 1; ch <= lk::Audio::kChannels; ++ch)
        if (!audio->isReserved(ch)) audio->play(a, {.channel = ch, .loops = -1});
    // The reserved channels are idle here, yet 0 is returned: a free search does not fall back on
    // them.
    EXPECT_EQ(audio->findFreeChannel(), 0);
    EXPECT_EQ(audio->play(a), 0);
    // Replacing the set frees the channels again; a channel that does not
    // exist is refused with a log line.
    audio->reserveChannels({0, 33});
    // Neither number names a channel, so the new set is empty and channel 1 can be found again.
    EXPECT_EQ(audio->findFreeChannel(), 1);
    EXPECT_FALSE(audio->isReserved(33));
}

TEST_F(AudioTest, TheSameSoundAskedAgainInTheMillisecondItStartedPlaysOn) {
    auto a = audio->loadSound("a.mp3");  // 500 ms
    auto b = audio->loadSound("b.mp3");
    std::vector<std::string> got;
    auto record = [&](const std::string& who) {
        // The name is captured by value because the parameter may refer to a temporary that is
        // gone by the time the sound ends.
        return [&got, who](const lk::SoundEvent& e) {
            got.push_back(who + (e.completed ? " ended" : " cut"));
        };
    };
    // Two fingers on one button: two clicks in one millisecond.
    audio->play(a, {.channel = 32, .onComplete = record("first")});
    audio->play(a, {.channel = 32, .onComplete = record("second")});
    EXPECT_EQ(got, std::vector<std::string>{"first cut"});
    // The first caller hears that it was cut, but no stop is logged, as the sound itself goes on.
    // Both plays are logged all the same.
    EXPECT_EQ(events("stop"), std::vector<std::string>{});
    EXPECT_EQ(events("sound").size(), 2u);
    // A frame later the same sound on the channel starts over, and another
    // sound cuts it as ever.
    runFor(100);
    audio->play(a, {.channel = 32, .onComplete = record("third")});
    // This one comes in the same millisecond as the third, but it is another sound, so the
    // exception does not apply and the third is cut.
    audio->play(b, {.channel = 32, .onComplete = record("fourth")});
    runFor(400);
    EXPECT_EQ(got,
              (std::vector<std::string>{"first cut", "second cut", "third cut", "fourth ended"}));
    // One stop when the third replaced the second, and one when the fourth replaced the third.
    EXPECT_EQ(events("stop").size(), 2u);
}

TEST_F(AudioTest, SilenceStopsEverythingWithoutRunningACompletion) {
    auto a = audio->loadSound("a.mp3");
    auto c = audio->loadSound("c.mp3");
    int runs = 0;
    audio->setVolume(0.6, 12);
    audio->play(a, {.channel = 12, .onComplete = [&](const lk::SoundEvent&) { ++runs; }});
    audio->play(c, {.loops = -1, .onComplete = [&](const lk::SoundEvent&) { ++runs; }});
    // Lifting the reservation and filling each idle channel makes sure the next play finds no
    // place.
    audio->reserveChannels({});
    for (int ch = 1; ch <= lk::Audio::kChannels; ++ch)
        if (!audio->isChannelActive(ch)) audio->play(c, {.channel = ch, .loops = -1});
    audio->play(a, {.onComplete = [&](const lk::SoundEvent&) { ++runs; }});  // no channel: pending
    audio->silence();
    // Well past the 500 ms sound and the update that would deliver the pending completion, so
    // anything silence() had kept would run here.
    runFor(2000);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(audio->playingChannels(), 0);
    EXPECT_DOUBLE_EQ(audio->getVolume(12), 0.6);  // the channels' volumes stay
}

TEST_F(AudioTest, NoFreeChannelStillReportsCompletion) {
    auto c = audio->loadSound("c.mp3");
    // Endless sounds hold every channel, and the numbers handed out must run from 1 upwards.
    for (int i = 1; i <= lk::Audio::kChannels; ++i) ASSERT_EQ(audio->play(c, {.loops = -1}), i);
    std::vector<lk::SoundEvent> got;
    EXPECT_EQ(audio->play(c, {.onComplete = [&](const lk::SoundEvent& e) { got.push_back(e); }}),
              0);
    EXPECT_TRUE(got.empty());  // never inside play()
    // The clock has not moved: the next update is enough to deliver it.
    audio->update(now);
    ASSERT_EQ(got.size(), 1u);
    // Not completed and channel 0 mean it was never placed. A missing file differs: it gets a
    // channel and reports completed.
    EXPECT_FALSE(got[0].completed);
    EXPECT_EQ(got[0].channel, 0);
}

TEST_F(AudioTest, CompletionsFollowLengthsOnTheAppClock) {
    auto a = audio->loadSound("a.mp3");  // 500 ms
    auto b = audio->loadSound("b.mp3");  // 300 ms
    std::vector<std::pair<int, double>> done;
    auto record = [&](const lk::SoundEvent& e) { done.push_back({e.channel, now}); };
    audio->play(a, {.channel = 2, .onComplete = record});
    audio->play(b, {.channel = 5, .onComplete = record});
    // The shared clock still stands at 0, so the time given to update() is what decides here.
    audio->update(299);
    EXPECT_TRUE(done.empty());
    EXPECT_TRUE(audio->isChannelPlaying(5));
    now = 300;
    audio->update(300);
    ASSERT_EQ(done.size(), 1u);
    // A sound is over once the clock reaches start plus length, 0 + 300, and not one frame later.
    EXPECT_EQ(done[0], std::make_pair(5, 300.0));
    EXPECT_FALSE(audio->isChannelPlaying(5));
    now = 500;
    audio->update(500);
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[1].first, 2);
}

TEST_F(AudioTest, SameFrameCompletionsComeInEndOrderThenChannelOrder) {
    auto a = audio->loadSound("a.mp3");  // 500
    auto b = audio->loadSound("b.mp3");  // 300
    std::vector<int> order;
    auto record = [&](const lk::SoundEvent& e) { order.push_back(e.channel); };
    audio->play(a, {.channel = 1, .onComplete = record});  // ends 500
    audio->play(b, {.channel = 7, .onComplete = record});  // ends 300
    audio->play(b, {.channel = 4, .onComplete = record});  // ends 300
    now = 600;
    // One update passes all three ends. Channels 7 and 4 tie at 300 and come by number although 7
    // was started first; channel 1 is last because it ends at 500.
    audio->update(600);
    EXPECT_EQ(order, (std::vector<int>{4, 7, 1}));
}

TEST_F(AudioTest, LoopsRepeatTheSoundAndEndlessLoopsRunUntilStopped) {
    auto b = audio->loadSound("b.mp3");  // 300
    int ends = 0;
    audio->play(b,
                {.channel = 3, .loops = 1, .onComplete = [&](const lk::SoundEvent&) { ++ends; }});
    // One loop means one repeat, so the sound lasts 2 x 300 = 600 ms: still running at 590, over
    // by 610.
    runFor(590);
    EXPECT_EQ(ends, 0);
    runFor(20);
    EXPECT_EQ(ends, 1);

    std::vector<lk::SoundEvent> endless;
    audio->play(b, {.channel = 10, .loops = -1, .onComplete = [&](const lk::SoundEvent& e) {
                        endless.push_back(e);
                    }});
    // Two hundred times the sound's length, without a single completion.
    runFor(60000);
    EXPECT_TRUE(endless.empty());
    EXPECT_TRUE(audio->isChannelPlaying(10));
    audio->stop(10);
    ASSERT_EQ(endless.size(), 1u);  // at once, inside stop()
    EXPECT_FALSE(endless[0].completed);
    EXPECT_EQ(endless[0].channel, 10);
    // The endless mark reaches the device unchanged, so the device repeats the sound itself.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "start 10 -1"), calls.end());
}

TEST_F(AudioTest, StopAndCompletionOrderInTheLog) {
    auto a = audio->loadSound("a.mp3");
    auto b = audio->loadSound("b.mp3");
    audio->play(a, {.channel = 1});
    now = 100;
    audio->stop(1);
    audio->stop(1);  // nothing left to stop: not logged again
    audio->play(b, {.channel = 1});
    // Started at 100 with 300 ms to run, so 399 is the last millisecond before its end.
    now = 399;
    audio->update(now);
    now = 400;
    audio->update(now);
    now = 500;
    // Without a channel given, channel 1 is chosen because the sound on it has ended.
    audio->play(b);

    std::vector<std::string> seq;
    for (const auto& j : log) {
        // Errors are passed over before the channel is read, so such a record needs no channel
        // field.
        if (j["ev"] == "error") continue;
        seq.push_back(std::string(j["ev"]) + " " + std::to_string(int(j["ch"])) + " @" +
                      std::to_string(int(j["t"])));
    }
    EXPECT_EQ(seq, (std::vector<std::string>{"sound 1 @0", "stop 1 @100", "sound 1 @100",
                                             "soundEnd 1 @400", "sound 1 @500"}));
    EXPECT_EQ(log[0]["file"], "a.mp3");
    EXPECT_EQ(log[0]["loops"], 0);
    // Each play's length is logged with it (b lasts 300 ms, from 100 to 400).
    EXPECT_EQ(log[2]["ms"], 300);
}

TEST_F(AudioTest, PlayingOnABusyChannelCutsTheOldSoundFirst) {
    auto a = audio->loadSound("a.mp3");
    auto b = audio->loadSound("b.mp3");
    std::vector<std::string> seq;
    audio->play(a, {.channel = 2, .onComplete = [&](const lk::SoundEvent& e) {
                        seq.push_back(std::string("old ") + (e.completed ? "ended" : "cut"));
                        // A completion that grabs the same channel again is cut too.
                        audio->play(a, {.channel = 2, .onComplete = [&](const lk::SoundEvent&) {
                                            seq.push_back("grab cut");
                                        }});
                    }});
    audio->play(b, {.channel = 2, .onComplete = [&](const lk::SoundEvent& e) {
                        seq.push_back(std::string("new ") + (e.completed ? "ended" : "cut"));
                    }});
    runFor(1000);
    // The order shows both cuts finishing before the new sound, which then runs to its natural
    // end.
    EXPECT_EQ(seq, (std::vector<std::string>{"old cut", "grab cut", "new ended"}));
}

TEST_F(AudioTest, VolumeIsPerChannelAndScaledByMaster) {
    auto a = audio->loadSound("a.mp3");
    audio->setVolume(0.75, 11);
    audio->setVolume(0.6, 12);
    EXPECT_DOUBLE_EQ(audio->getVolume(11), 0.75);
    EXPECT_DOUBLE_EQ(audio->getVolume(12), 0.6);
    // A channel nobody has set stands at full volume.
    EXPECT_DOUBLE_EQ(audio->getVolume(1), 1.0);
    audio->play(a, {.channel = 11});
    EXPECT_DOUBLE_EQ(volumes[11], 0.75);
    runFor(1000);  // the volume outlives the sound
    audio->play(a, {.channel = 11});
    EXPECT_DOUBLE_EQ(volumes[11], 0.75);
    // Without a channel this sets the master, and the device gets the product: 0.75 x 0.5 = 0.375
    // and 0.6 x 0.5 = 0.3. Channel 12 is told too, although nothing plays there.
    audio->setVolume(0.5);
    EXPECT_DOUBLE_EQ(volumes[11], 0.375);
    EXPECT_DOUBLE_EQ(volumes[12], 0.3);
    // Values are held between 0 and 1. getVolume() gives the channel's own setting, so it reads
    // 1.0 and not 0.5 under the halved master.
    audio->setVolume(3.0, 12);
    EXPECT_DOUBLE_EQ(audio->getVolume(12), 1.0);
    audio->setVolume(-1, 12);
    EXPECT_DOUBLE_EQ(audio->getVolume(12), 0.0);
    // A channel that does not exist reads as 0 and not as the default 1.
    EXPECT_DOUBLE_EQ(audio->getVolume(99), 0.0);
}

TEST_F(AudioTest, MissingSoundHasNoLengthAndStillCompletes) {
    auto m = audio->loadSound("nothing/here.mp3");
    // A failed load still gives an object; callers have to ask loaded() and not test the pointer.
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->loaded());
    EXPECT_EQ(lk::Audio::getDuration(m), 0.0);
    EXPECT_EQ(lk::Audio::getDuration(nullptr), 0.0);
    bool errorLogged = false;
    for (const auto& j : log) errorLogged |= j["ev"] == "error";
    EXPECT_TRUE(errorLogged);

    std::vector<lk::SoundEvent> got;
    const int ch = audio->play(
        m, {.channel = 9, .onComplete = [&](const lk::SoundEvent& e) { got.push_back(e); }});
    EXPECT_EQ(ch, 9);
    EXPECT_TRUE(got.empty());
    // With no length the end is already due, so it comes on the next update though the clock
    // stands still.
    audio->update(now);
    ASSERT_EQ(got.size(), 1u);
    // Reported as completed and not as cut, so a caller that waits for the end of a sound goes on
    // when its file is missing.
    EXPECT_TRUE(got[0].completed);
    EXPECT_EQ(got[0].file, "nothing/here.mp3");
    // No file, nothing to start on the device.
    EXPECT_EQ(
        std::count_if(calls.begin(), calls.end(), [](auto& c) { return c.rfind("start", 0) == 0; }),
        0);

    // A null sound is treated the same way.
    bool nullDone = false;
    audio->play(nullptr, {.onComplete = [&](const lk::SoundEvent&) { nullDone = true; }});
    audio->update(now);
    EXPECT_TRUE(nullDone);
}

TEST_F(AudioTest, PauseHoldsTheRemainingTime) {
    auto a = audio->loadSound("a.mp3");  // 500
    double endedAt = -1;
    audio->play(a, {.channel = 11, .onComplete = [&](const lk::SoundEvent&) { endedAt = now; }});
    // 200 of the 500 ms are used, so 300 remain however long the pause lasts.
    runFor(200);
    audio->pause(11);
    EXPECT_FALSE(audio->isChannelPlaying(11));
    runFor(5000);
    EXPECT_LT(endedAt, 0);
    audio->resume(11);
    EXPECT_TRUE(audio->isChannelPlaying(11));
    // Resumed at 5200, the sound is due at 5500; this stops one millisecond short.
    runFor(299);
    EXPECT_LT(endedAt, 0);
    runFor(34);
    // The end is seen on the first frame past 5500, at about 5532, so up to one frame of delay is
    // allowed.
    EXPECT_NEAR(endedAt, 5500, 34);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "pause 11"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "resume 11"), calls.end());
}

TEST_F(AudioTest, DisposeStopsItsChannelsAndFreesTheData) {
    // The counter is static and may include sounds from elsewhere, so the test compares
    // differences and not totals.
    const long before = lk::Audio::loadedSounds();
    auto a = audio->loadSound("a.mp3");
    auto b = audio->loadSound("b.mp3");
    EXPECT_EQ(lk::Audio::loadedSounds(), before + 2);
    std::vector<lk::SoundEvent> got;
    audio->play(a,
                {.channel = 2, .onComplete = [&](const lk::SoundEvent& e) { got.push_back(e); }});
    audio->play(b, {.channel = 3});
    audio->dispose(a);
    // Disposing a playing sound reports it as cut, before dispose() returns.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].completed);
    EXPECT_FALSE(audio->isChannelActive(2));
    EXPECT_TRUE(audio->isChannelActive(3));
    // The handle stays valid after its data is gone and reads as having no length.
    EXPECT_EQ(lk::Audio::getDuration(a), 0.0);
    EXPECT_EQ(lk::Audio::loadedSounds(), before + 1);
    audio->dispose(a);  // twice is harmless
    audio->dispose(nullptr);
    // Dropping the last outside pointer does not end a playing sound. Its data goes when the 300
    // ms are over and the channel lets go.
    b.reset();  // the channel still holds it
    EXPECT_EQ(lk::Audio::loadedSounds(), before + 1);
    runFor(400);
    EXPECT_EQ(lk::Audio::loadedSounds(), before);
}

TEST_F(AudioTest, OneFileIsDecodedOnceAndKeptWithinTheBudget) {
    auto a1 = audio->loadSound("a.mp3");
    auto a2 = audio->loadSound("a.mp3");
    EXPECT_EQ(audio->decodes(), 1);
    // Separate handles over one decoded copy, so disposing one must leave the other with its
    // length.
    EXPECT_NE(a1, a2);  // each holder has its own sound
    audio->play(a2, {.channel = 4});
    audio->dispose(a1);  // a scene lets go of its copy: the other keeps playing
    EXPECT_TRUE(audio->isChannelActive(4));
    EXPECT_EQ(lk::Audio::getDuration(a2), 500);
    audio->dispose(a2);
    EXPECT_EQ(lk::Audio::getDuration(a2), 0.0);
    // The next scene finds it decoded.
    EXPECT_GT(audio->cachedBytes(), 0u);
    auto a3 = audio->loadSound("a.mp3");
    // Both holders had let go, but the idle copy was kept, so the count stays at 1.
    EXPECT_EQ(audio->decodes(), 1);
    EXPECT_EQ(lk::Audio::getDuration(a3), 500);
    // Music and sounds of the same file are not mixed up.
    EXPECT_TRUE(audio->loadStream("a.mp3")->isStream());
    // The same name loaded as a stream needs a decode of its own, as it is cached apart from the
    // sound.
    EXPECT_EQ(audio->decodes(), 2);
    // Past the budget the idle ones go and are decoded again when asked for.
    audio->dispose(a3);
    // Nobody holds the data any more, so a budget of zero throws it out at once.
    audio->setCacheBudget(0);
    EXPECT_EQ(audio->cachedBytes(), 0u);
    EXPECT_EQ(lk::Audio::getDuration(audio->loadSound("a.mp3")), 500);
    EXPECT_EQ(audio->decodes(), 3);
    // A missing file is not cached: it is tried again.
    audio->loadSound("nope.mp3");
    audio->loadSound("nope.mp3");
    // The count was 3, and each of the two failed attempts adds one.
    EXPECT_EQ(audio->decodes(), 5);
}

TEST_F(AudioTest, AThrowingCompletionIsReportedAndOthersStillRun) {
    auto b = audio->loadSound("b.mp3");
    bool second = false;
    // Both sounds end at 300 in the same update and channel 1 is served first, so the exception
    // has to be caught per completion for the second to run.
    audio->play(b, {.channel = 1,
                    .onComplete = [](const lk::SoundEvent&) { throw std::runtime_error("boom"); }});
    audio->play(b, {.channel = 2, .onComplete = [&](const lk::SoundEvent&) { second = true; }});
    runFor(400);
    EXPECT_TRUE(second);
    bool reported = false;
    for (const auto& j : log) {
        // The text of the exception must appear in the logged message, so the cause can be found.
        if (j["ev"] == "error" && std::string(j["msg"]).find("boom") != std::string::npos)
            reported = true;
    }
    EXPECT_TRUE(reported);
}

TEST(AudioNoDevice, WithoutAnyOutputEverySoundStillCompletes) {
    double now = 0;
    // A null backend is allowed: nothing can be decoded, so each sound has no length.
    lk::Audio audio(nullptr, [&] { return now; });
    auto s = audio.loadSound("a.mp3");
    EXPECT_EQ(lk::Audio::getDuration(s), 0.0);
    int done = 0;
    audio.play(s, {.channel = 1, .onComplete = [&](const lk::SoundEvent&) { ++done; }});
    audio.play(s, {.onComplete = [&](const lk::SoundEvent&) { ++done; }});
    // Both completions are due at time 0, the one on a numbered channel and the one on a free
    // channel.
    audio.update(0);
    EXPECT_EQ(done, 2);
}

// --- the SDL_mixer backend on SDL's dummy driver ---------------------------

void writeWav(const fs::path& path, int rate, int channels, int frames) {
    // Writes a 16-bit PCM WAV by hand. The helpers put out integers in the machine's own byte
    // order, which matches the format on a little-endian one.
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    // Two bytes per sample and channel: 11025 mono frames make 22050 bytes, half a second at a
    // rate of 22050.
    const std::uint32_t data = std::uint32_t(frames * channels * 2);
    f.write("RIFF", 4);
    // The size leaves out the first 8 bytes. The 36 are the word WAVE (4), the format chunk (8 +
    // 16) and the data chunk's header (8).
    u32(36 + data);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(std::uint16_t(channels));
    u32(std::uint32_t(rate));
    // Bytes per second, followed by bytes per frame and bits per sample. These must agree with the
    // rate and channels above, or a reader may work out another length.
    u32(std::uint32_t(rate * channels * 2));
    u16(std::uint16_t(channels * 2));
    u16(16);
    f.write("data", 4);
    u32(data);
    // A repeating ramp between 0 and 1023, so the data is not plain silence.
    for (int i = 0; i < frames * channels; ++i) u16(std::uint16_t((i * 37) & 0x3ff));
}

// Fixture for the tests on real files: it gives them a directory of their own and takes it away
// afterwards.
class SdlAudio : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files.
        dir = fs::temp_directory_path() / ("lumeko_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(SdlAudio, DecodedLengthsAndPlaybackOnTheDummyDevice) {
    writeWav(dir / "half.wav", 22050, 1, 11025);  // 500 ms
    writeWav(dir / "tone.wav", 48000, 2, 12000);  // 250 ms
    auto backend = lk::makeSdlAudioBackend();
    ASSERT_TRUE(backend) << "SDL_mixer could not open even the dummy device";
    double now = 0;
    lk::Audio audio(std::move(backend), [&] { return now; });
    // Names given to the loads below are looked up under this directory.
    audio.setAssetRoot(dir.string());
    auto half = audio.loadSound("half.wav");
    auto tone = audio.loadStream("tone.wav");
    EXPECT_NEAR(lk::Audio::getDuration(half), 500, 2);
    EXPECT_NEAR(lk::Audio::getDuration(tone), 250, 2);
    EXPECT_TRUE(tone->isStream());
    auto missing = audio.loadSound("nope.wav");
    EXPECT_EQ(lk::Audio::getDuration(missing), 0.0);

    bool ended = false;
    audio.play(half,
               {.channel = 5, .onComplete = [&](const lk::SoundEvent& e) { ended = e.completed; }});
    audio.play(tone, {.channel = 10, .loops = -1});
    audio.setVolume(0.5, 10);
    // One millisecond short of the end by the test's clock. Hardly any real time has passed, so
    // the end cannot come from the device.
    now = 499;
    audio.update(now);
    EXPECT_FALSE(ended);
    now = 500;
    audio.update(now);
    EXPECT_TRUE(ended);
    // Without a channel it stops them all, which includes the endless stream on 10.
    audio.stop();
    EXPECT_EQ(audio.playingChannels(), 0);
}

TEST_F(SdlAudio, MusicIsStreamedAndTwoAtOnceBothPlay) {
    writeWav(dir / "loop.wav", 44100, 2, 44100);   // 1 s
    writeWav(dir / "other.wav", 44100, 2, 22050);  // 500 ms
    auto backend = lk::makeSdlAudioBackend();
    ASSERT_TRUE(backend);
    double now = 0;
    lk::Audio audio(std::move(backend), [&] { return now; });
    audio.setAssetRoot(dir.string());
    auto loop = audio.loadStream("loop.wav");
    auto other = audio.loadStream("other.wav");
    EXPECT_NEAR(lk::Audio::getDuration(loop), 1000, 2);
    EXPECT_NEAR(lk::Audio::getDuration(other), 500, 2);
    // The stream holds the decoder's buffers, not the whole sound.
    audio.dispose(loop);
    EXPECT_GT(audio.cachedBytes(), 0u);
    // The whole second would be 44100 frames of 4 bytes, 176400 in all; the stream must stay under
    // half of that.
    EXPECT_LT(audio.cachedBytes(), 44100u * 4 / 2);
    // The disposed handle has no data left, so a new one is loaded for playing.
    loop = audio.loadStream("loop.wav");
    int ended = 0;
    audio.play(
        loop, {.channel = 1, .onComplete = [&](const lk::SoundEvent& e) { ended += e.completed; }});
    audio.play(other, {.channel = 2,
                       .onComplete = [&](const lk::SoundEvent& e) { ended += e.completed; }});
    // Pausing and resuming at the same clock time must not move the end, which is still due at
    // 1000.
    audio.pause(1);
    audio.resume(1);
    audio.setVolume(0.3, 1);
    now = 1000;
    audio.update(now);
    EXPECT_EQ(ended, 2);
    audio.play(loop, {.channel = 1, .loops = -1});
    audio.stop(1);
    EXPECT_EQ(audio.playingChannels(), 0);
}

// A test run must never reach the machine's own sound device: every test
// process starts on the silent driver unless the caller named another.
TEST(TestProcess, StartsOnTheSilentAudioDriverUnlessOneIsNamed) {
    // Only asks that some driver is named, so a caller's own choice passes as well.
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    ASSERT_NE(driver, nullptr) << "no audio driver named: SDL would open the machine's own";
}

TEST_F(SdlAudio, WithoutADeviceTheDummyOneStillGivesLengths) {
    writeWav(dir / "half.wav", 22050, 1, 11025);
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied before the variable is changed, as the pointer from getenv() may not survive
    // setenv().
    const std::string keep = old ? old : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-device", 1);
    auto backend = lk::makeSdlAudioBackend();
    // The environment is put back before the assertion below, which leaves the test on failure and
    // would otherwise pass the bad driver on to later tests.
    if (keep.empty()) {
        ::unsetenv("SDL_AUDIODRIVER");
    } else {
        ::setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
    }
    ASSERT_TRUE(backend);
    lk::Audio audio(std::move(backend), [] { return 0.0; });
    EXPECT_NEAR(lk::Audio::getDuration(audio.loadSound((dir / "half.wav").string())), 500, 2);
}

// Sounds are decoded aside: a file that is not there fails at the load, as
// before; one that opens but is no sound is found when it is first needed,
// logged once, and then plays silently like a missing one.
TEST_F(SdlAudio, LoadsAreDecodedAsideAndABrokenFileIsReportedWhenNeeded) {
    writeWav(dir / "half.wav", 22050, 1, 11025);  // 500 ms
    // The file exists and can be opened, so a check for its presence lets it through and only
    // decoding finds it out.
    std::ofstream(dir / "broken.mp3") << "not a sound at all";
    std::vector<std::string> errors;
    // The sink fills a local list, so it has to be cleared before the test returns.
    lk::Log::setSink([&](const nlohmann::json& j) {
        if (j["ev"] == "error") errors.push_back(j["msg"]);
    });
    auto backend = lk::makeSdlAudioBackend();
    ASSERT_TRUE(backend);
    double now = 0;
    lk::Audio audio(std::move(backend), [&] { return now; });
    audio.setAssetRoot(dir.string());
    struct Case {
        const char* file;
        double length;
        bool errorAtLoad, errorWhenNeeded;
    };
    for (const Case& c : {Case{"half.wav", 500, false, false}, Case{"nope.mp3", 0, true, false},
                          Case{"broken.mp3", 0, false, true}}) {
        SCOPED_TRACE(c.file);
        errors.clear();
        auto sound = audio.loadSound(c.file);
        // Only the absent file is reported by the load itself. The list is emptied next, so later
        // errors are counted apart.
        EXPECT_EQ(errors.size(), c.errorAtLoad ? 1u : 0u);
        errors.clear();
        // Asking for the length needs the decoded data, so a broken file shows itself here.
        EXPECT_NEAR(lk::Audio::getDuration(sound), c.length, 2);
        EXPECT_NEAR(lk::Audio::getDuration(sound), c.length, 2);  // logged once
        ASSERT_EQ(errors.size(), c.errorWhenNeeded ? 1u : 0u);
        if (c.errorWhenNeeded) {
            EXPECT_NE(errors[0].find(c.file), std::string::npos);
        }
        bool ended = false;
        audio.play(sound, {.onComplete = [&](const lk::SoundEvent& e) { ended = e.completed; }});
        // The clock moves on by the expected length alone. The two files without one must complete
        // with no time passing.
        now += c.length;
        audio.update(now);
        EXPECT_TRUE(ended);
    }
    // A sound let go while it may still be decoding: its data goes with the
    // cache's copy (the sanitizer build checks nothing is left).
    writeWav(dir / "late.wav", 44100, 2, 44100);
    // The handle is a temporary and is disposed right after the load, which leaves no chance to
    // ask for its length first.
    audio.dispose(audio.loadSound("late.wav"));
    audio.setCacheBudget(0);
    EXPECT_EQ(audio.cachedBytes(), 0u);
    lk::Log::setSink(nullptr);
}

TEST_F(SdlAudio, Mp3AndOggDecode) {
    writeWav(dir / "src.wav", 44100, 1, 44100);  // 1 s
    const std::string src = (dir / "src.wav").string();
    // The encoders are outside programs and may be absent. A zero exit status is taken to mean
    // that the file was made.
    const bool haveLame =
        std::system(
            ("lame --quiet " + src + " " + (dir / "one.mp3").string() + " 2>/dev/null").c_str()) ==
        0;
    const bool haveOgg =
        std::system(
            ("oggenc -Q -o " + (dir / "one.ogg").string() + " " + src + " 2>/dev/null").c_str()) ==
        0;
    // One encoder is enough to go on; each format is then checked only if its file was made.
    if (!haveLame && !haveOgg) GTEST_SKIP() << "no encoder to make test files";
    auto backend = lk::makeSdlAudioBackend();
    ASSERT_TRUE(backend);
    // The clock can stand still because only lengths are read and nothing is played.
    lk::Audio audio(std::move(backend), [] { return 0.0; });
    // Encoders pad a little; the length must be the sound's, give or take.
    if (haveLame) {
        EXPECT_NEAR(lk::Audio::getDuration(audio.loadSound((dir / "one.mp3").string())), 1000, 80);
    }
    if (haveOgg) {
        EXPECT_NEAR(lk::Audio::getDuration(audio.loadSound((dir / "one.ogg").string())), 1000, 80);
    }
}

}  // namespace
