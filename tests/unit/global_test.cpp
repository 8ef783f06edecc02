// The shared lists, their sweep, and the shared sound table.
#include <memory>

#include <gtest/gtest.h>

#include "framework/global.hpp"
#include "platform/audio/audio.hpp"
#include "platform/motion/motion.hpp"

namespace {

using lumeko::Global;

class PlainBox : public lk::DisplayObject {
  public:
    const char* kind() const override { return "rect"; }
};

TEST(Global, SweepStopsTheThreeListsAndStartsThemEmpty) {
    lk::Clock clock;
    lk::Motion motion(clock);
    Global g;
    int fired = 0, frames = 0, completed = 0, cancelled = 0;
    auto box = std::make_shared<PlainBox>();
    g.timer.push_back(motion.after(100, [&] { ++fired; }, {.iterations = 0}));
    g.tween.push_back(motion.to(*box, {{lk::Prop::X, 50}},
                                {.time = 300,
                                 .onComplete = [&] { ++completed; },
                                 .onCancel =
                                     [&] {
                                         ++cancelled;
                                         // What a cancel starts lands in the new lists.
                                         g.timer.push_back(motion.after(10, [&] { fired += 100; }));
                                     }}));
    g.run.push_back(motion.onEnterFrame([&](const lk::FrameEvent&) { ++frames; }));
    // Something the owner keeps for itself survives the sweep.
    int kept = 0;
    // Its handle goes into none of g's lists, so the sweep cannot reach it.
    auto own = motion.after(200, [&] { ++kept; });

    motion.advanceFrame(150);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(frames, 1);
    g.sweep();
    EXPECT_EQ(cancelled, 1);
    // The one entry is the 10 ms timer started by onCancel; the repeating timer's handle is gone
    // from the list.
    EXPECT_EQ(g.timer.size(), 1u);
    EXPECT_TRUE(g.tween.empty());
    EXPECT_TRUE(g.run.empty());
    for (int i = 0; i < 20; ++i) motion.advanceFrame();
    // 1 from the repeating timer before the sweep plus 100 from the timer the cancel started. A
    // second firing of the repeating timer, due at 200 ms, would make it 102; kept being 1 shows
    // that the clock did get that far.
    EXPECT_EQ(fired, 101);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(kept, 1);
    // A cancelled tween does not jump to its end value.
    EXPECT_NE(box->x, 50);
    g.sweep();  // sweeping again, over ended handles, is harmless
}

TEST(Global, SoundTableKeepsNumberAndTextKeysApart) {
    lumeko::SoundTable t;
    auto one = std::make_shared<lk::Sound>("audio/common/number/1.mp3", nullptr, false);
    auto count = std::make_shared<lk::Sound>("audio/common/count/1.mp3", nullptr, false);
    // The text "1" and the number 1 are two keys, so the second set does not replace the first,
    // and erasing the number below leaves the text key in place.
    t.set(std::string("1"), one);
    t.set(1, count);
    EXPECT_EQ(t.get(std::string("1")), one);
    EXPECT_EQ(t.get(1), count);
    EXPECT_EQ(t.size(), 2u);
    t.erase(1);
    EXPECT_FALSE(t.has(1));
    EXPECT_TRUE(t.has("1"));
    // A key never set, and a sound that failed to load, both last 0 ms.
    EXPECT_EQ(t.length("nothing"), 0);
    EXPECT_EQ(t.length(7), 0);
    // This key is still in the table, so it covers the sound that failed to load, while 7 was
    // never set.
    EXPECT_EQ(t.length("1"), 0);
    EXPECT_EQ(t.get("nothing"), nullptr);
}

TEST(Global, PathsFrameEveryAsset) {
    Global g;
    EXPECT_EQ(g.soundPath("menu"), "audio/common/menu.mp3");
    EXPECT_EQ(g.soundPath("title/learn1"), "audio/common/title/learn1.mp3");
    // An image name brings its own extension, whereas soundPath adds .mp3 itself. In both, a slash
    // in the name carries through as a subfolder.
    EXPECT_EQ(g.imagePath("menu/step.png"), "image/menu/step.png");
}

}  // namespace
