// Movie clips stepping on the per-frame event at fractional speeds.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/lib/gfunc.hpp"
#include "framework/lib/movieludra.hpp"
#include "platform/display/image.hpp"
#include "platform/motion/motion.hpp"
#include "platform/system/log.hpp"

namespace {

using lumeko::MovieClip;
using lumeko::MovieLudra;

// Fixture that puts clips on a hand-driven motion and an image maker that never reads a disk.
// Tests build clips through ludra, send frame events through motion, and learn from the list of
// requested names which frames were decoded.
class MovieClipTest : public testing::Test {
  protected:
    // The maker notes every request in order before it answers with a small in-memory picture. It
    // also stores the name on the picture, so a test can tell which file a frame came from.
    MovieClipTest()
        : ludra(motion, [this](const std::string& file, double w, double h) {
              loaded.push_back(file);
              auto img = lk::Image::fromPixels(lk::PixelBuffer(8, 6, {255, 0, 0, 255}), w, h);
              img->fileImage = file;
              return img;
          }) {}
    // Names carry the frame number, so clip(3) asks for f1.png, f2.png and f3.png, and an entry in
    // the request list can be read as a frame.
    std::shared_ptr<MovieClip> clip(int frames) {
        std::vector<std::string> files;
        for (int i = 1; i <= frames; ++i) files.push_back("f" + std::to_string(i) + ".png");
        return ludra.newAnim(files);
    }
    // The frame shown, after each of n frame events.
    std::vector<int> shown(MovieClip& c, int n) {
        // Sampling comes after each event, so the first element is the frame after one event and
        // not the one play() put up.
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            motion.advanceFrame();
            out.push_back(visible(c));
        }
        return out;
    }
    // Looks through every frame and passes over those not decoded yet, which come back null. Gives
    // 0 when nothing is shown; two visible frames fail the expectation.
    static int visible(const MovieClip& c) {
        int which = 0;
        for (int k = 1; k <= c.frameCount(); ++k) {
            if (c.loadedFrame(k) && c.loadedFrame(k)->isVisible) {
                EXPECT_EQ(which, 0) << "one frame at a time";
                which = k;
            }
        }
        return which;
    }
    // Consecutive distinct frames of a sequence.
    static std::vector<int> runs(const std::vector<int>& seq) {
        // Shortens repeats but keeps returns: 4, 4, 5, 5, 4 becomes 4, 5, 4.
        std::vector<int> out;
        for (int f : seq) {
            if (out.empty() || out.back() != f) out.push_back(f);
        }
        return out;
    }
    // Declaration order matters: motion is built on the clock and ludra on motion, and destruction
    // runs the other way round.
    lk::Clock clock;
    lk::Motion motion{clock};
    std::vector<std::string> loaded;
    MovieLudra ludra;
};

TEST_F(MovieClipTest, MadeOnFrameOneAndStill) {
    auto c = ludra.newAnim({"a1.png", "a2.png", "", "a4.png"}, std::make_pair(40.0, 30.0));
    EXPECT_EQ(c->frameCount(), 2) << "read up to the first missing name";
    EXPECT_EQ(loaded, (std::vector<std::string>{"a1.png"})) << "only the frame shown is decoded";
    EXPECT_EQ(c->loadedFrame(2), nullptr);
    // The width is the 40 asked for in the size pair, not the 8 pixels of the picture.
    EXPECT_EQ(c->frameImage(1)->width(), 40);
    EXPECT_EQ(c->frameImage(1)->x, 0);
    EXPECT_TRUE(c->anchorChildren);
    EXPECT_EQ(visible(*c), 1);
    EXPECT_EQ(shown(*c, 5), (std::vector<int>(5, 1)));
    EXPECT_FALSE(c->isPlaying());
}

TEST_F(MovieClipTest, LoopedPlaylistRestsOnItsFirstEntry) {
    auto c = clip(7);
    c->setSpeed(0.2);
    int done = 0;
    c->play({.frame = {4, 5}, .loop = 3, .onComplete = [&] { ++done; }});
    // play() shows the first entry at once, before a frame event has come.
    EXPECT_EQ(visible(*c), 4);
    const auto seq = shown(*c, 60);
    // Three passes over 4, 5 and then the rest on 4. At 0.2 an entry lasts at most 6 events, so
    // the six entries fit in 36 of the 60.
    EXPECT_EQ(runs(seq), (std::vector<int>{4, 5, 4, 5, 4, 5, 4}));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(c->isPlaying());
    EXPECT_EQ(c->currentFrame(), 4);
}

TEST_F(MovieClipTest, EntryLengthFollowsTheSpeed) {
    struct Case {
        double speed;
        int minEvents, maxEvents;  // events an entry stays
    };
    // The running position restarts at each frame's number, so a leftover
    // fraction is dropped; above 1 it is still one entry per event.
    const Case cases[] = {{1, 1, 1},    {2, 1, 1},   {0.5, 2, 2},
                          {0.25, 4, 4}, {0.2, 5, 6}, {0.85, 2, 2}};
    for (const auto& c : cases) {
        auto m = clip(3);
        m->setSpeed(c.speed);
        m->play();
        const auto seq = shown(*m, 40);
        // Lengths of the inner runs (the first one started before the events).
        std::vector<int> lengths;
        // The run still open when the events stop is never pushed, so its cut-off length cannot
        // fail the bounds.
        int len = 1;
        for (std::size_t i = 1; i < seq.size(); ++i) {
            if (seq[i] == seq[i - 1]) {
                ++len;
            } else {
                lengths.push_back(len);
                len = 1;
            }
        }
        ASSERT_GT(lengths.size(), 2u) << c.speed;
        for (std::size_t i = 1; i < lengths.size(); ++i) {
            EXPECT_GE(lengths[i], c.minEvents) << c.speed;
            EXPECT_LE(lengths[i], c.maxEvents) << c.speed;
        }
        // The modulo wraps the last frame to the first: 2 leads to 3, and 3 % 3 + 1 gives 1.
        EXPECT_EQ(runs(seq).front() % 3 + 1, runs(seq)[1]) << "frames in order, endless";
    }
}

TEST_F(MovieClipTest, ZeroSpeedHoldsTheFrame) {
    auto c = clip(3);
    c->setSpeed(0);
    c->play();
    EXPECT_EQ(shown(*c, 10), (std::vector<int>(10, 1)));
    EXPECT_TRUE(c->isPlaying());
    c->setSpeed(1);  // from the next event on
    // Frames 2 and 3 come right away, so the events at speed zero left the position where it was.
    EXPECT_EQ(shown(*c, 2), (std::vector<int>{2, 3}));
}

TEST_F(MovieClipTest, PlayStartsAfresh) {
    auto c = clip(3);
    int first = 0, second = 0;
    c->play({.loop = 1, .remove = true, .alpha = 0.3, .onComplete = [&] { ++first; }});
    shown(*c, 1);
    c->play({.onComplete = [&] { ++second; }});  // endless: the old options are dropped
    shown(*c, 30);
    // Replacing a play does not run its completion, neither at the second play() nor later.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    // The 0.3 belonged to the end of the dropped play, so it must not reach the clip.
    EXPECT_DOUBLE_EQ(c->alpha, 1);
    EXPECT_TRUE(c->isPlaying());
    EXPECT_EQ(motion.counts().frameListeners, 1) << "each frame event reaches a clip once";
}

TEST_F(MovieClipTest, RemoveAndAlphaAtTheEnd) {
    auto parent = lk::Group::create();
    auto c = clip(2);
    parent->insert(c);
    int done = 0;
    c->play({.loop = 1, .remove = true, .alpha = 0.5, .onComplete = [&] { ++done; }});
    // The test's own pointer keeps the clip alive after it leaves the parent, so its alpha can
    // still be read.
    shown(*c, 5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(parent->numChildren(), 0);
    EXPECT_DOUBLE_EQ(c->alpha, 0.5);
    EXPECT_EQ(motion.counts().frameListeners, 0);
}

TEST_F(MovieClipTest, StopAtFrame) {
    auto c = clip(2);
    c->play();
    c->stopAtFrame(2);
    EXPECT_EQ(visible(*c), 2);
    EXPECT_FALSE(c->isPlaying());
    EXPECT_EQ(shown(*c, 3), (std::vector<int>(3, 2)));

    lk::Log::setDiagnostics(true);
    // The number is a double so that NaN can be passed; 3 and 0 lie just outside the two frames.
    // The texts are compared letter by letter, spelling included.
    const struct {
        double n;
        std::string line;
    } bad[] = {{3, "At movieludra:stopAtFrame\tError: not Frame\n"},
               {0, "At movieludra:stopAtFrame\tError: not Frame\n"},
               {std::nan(""), "At movieludra:stopAtFrame\tError: not numner\n"}};
    for (const auto& b : bad) {
        testing::internal::CaptureStdout();
        c->stopAtFrame(b.n);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), b.line);
        EXPECT_EQ(visible(*c), 2) << "the clip stays as it was";
    }
    c->play();
    c->stop();
    // The frame reached is read and not assumed; what counts is that it holds through later
    // events.
    const int at = visible(*c);
    EXPECT_EQ(shown(*c, 3), (std::vector<int>(3, at)));
}

TEST_F(MovieClipTest, RemovedClipStopsItsEvents) {
    auto parent = lk::Group::create();
    auto c = clip(3);
    parent->insert(c);
    c->play();
    shown(*c, 2);
    c->removeSelf();
    // The listener count is read after two more events, so it may go either in removeSelf() or on
    // a following event.
    shown(*c, 2);
    EXPECT_EQ(motion.counts().frameListeners, 0);
}

TEST_F(MovieClipTest, FramesFromCreatePathImage) {
    auto c = ludra.newAnim(lumeko::GFunc::createPathImage("image/play/box.png", 2));
    // frameImage() decodes a frame that has not been shown, whereas loadedFrame() only looks. That
    // is why box2.png is in the list below.
    EXPECT_EQ(c->frameImage(2)->fileImage, "image/play/box2.png");
    EXPECT_EQ(loaded, (std::vector<std::string>{"image/play/box1.png", "image/play/box2.png"}));
}

TEST_F(MovieClipTest, FramesAreDecodedOnceWhenFirstShown) {
    auto parent = lk::Group::create();
    auto c = clip(6);
    parent->insert(c);
    c->play({.frame = {1, 3, 1, 3}});
    shown(*c, 12);
    EXPECT_EQ(loaded, (std::vector<std::string>{"f1.png", "f3.png"}))
        << "frames the playlist never reaches stay undecoded, each one is decoded once";
    // Decoded frames are the clip's children, so only 1 and 3 are there until stopAtFrame() brings
    // in 5.
    EXPECT_EQ(c->numChildren(), 2);
    c->stopAtFrame(5);
    EXPECT_EQ(visible(*c), 5);
    EXPECT_EQ(loaded.back(), "f5.png");
    EXPECT_EQ(c->loadedFrame(5)->anchorX, 0.5) << "a late frame is placed like the first";
}

}  // namespace
