/*
 * Exercises the GFunc helpers that cancel timers, tweens and frame listeners, remove display
 * objects, find centres and corners, hit-test points, test membership and name image frames. Tests
 * that need time step a fixture's Motion by hand with advanceFrame, so a callback's count after
 * some frames shows whether its handle was cancelled. The list helpers return an empty list for
 * the caller to assign over the old one.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/lib/gfunc.hpp"
#include "platform/motion/motion.hpp"
#include "platform/system/log.hpp"

namespace {

using lumeko::GFunc;
using lumeko::Point;

// A plain box of a given size, for bounds.
class SizedBox : public lk::DisplayObject {
  public:
    // px and py place the box's middle in its parent, not a corner: a width of 40 at px 200 covers
    // 180 to 220 there.
    SizedBox(double w, double h, double px, double py) {
        setSize(w, h);
        x = px;
        y = py;
    }
    const char* kind() const override { return "rect"; }
};

// Returns what fn printed to stdout. Diagnostics are switched on first and stay on afterwards.
// gtest allows one stdout capture at a time, so fn must not start its own.
std::string captured(const std::function<void()>& fn) {
    lk::Log::setDiagnostics(true);
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
}

class GFuncTest : public testing::Test {
  protected:
    // Must stay above motion, which is built from it: members are constructed in the order they
    // are declared.
    lk::Clock clock;
    lk::Motion motion{clock};
};

TEST_F(GFuncTest, SweepsCancelEverythingAndGiveAnEmptyList) {
    int fired = 0;
    lumeko::TimerList timers;
    timers.push_back(motion.after(100, [&] { ++fired; }));
    timers.push_back(motion.after(50, [&] { ++fired; }, {.iterations = 0}));
    auto box = std::make_shared<SizedBox>(10, 10, 0, 0);
    lumeko::TweenList tweens;
    bool tweenDone = false;
    tweens.push_back(motion.to(*box, {{lk::Prop::X, 100}},
                               {.time = 200, .onComplete = [&] { tweenDone = true; }}));
    lumeko::RunList runs;
    int frames = 0;
    runs.push_back(motion.onEnterFrame([&](const lk::FrameEvent&) { ++frames; }));
    // One frame runs before the sweep to show the listener is live; frames still being 1 at the
    // end then means the sweep stopped it.
    motion.advanceFrame();
    ASSERT_EQ(frames, 1);

    const auto oldTimers = timers;
    timers = GFunc::removeArrayTimer(timers);
    tweens = GFunc::removeArrayTransition(tweens);
    runs = GFunc::removeArrayRuntime(runs);
    EXPECT_TRUE(timers.empty());
    EXPECT_TRUE(tweens.empty());
    EXPECT_TRUE(runs.empty());
    for (int i = 0; i < 20; ++i) motion.advanceFrame();
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(tweenDone);
    EXPECT_EQ(frames, 1);
    // Cancelling again through a handle still held elsewhere is harmless,
    // and so is sweeping the old list a second time or an empty one.
    GFunc::removeTimer(oldTimers[0]);
    EXPECT_TRUE(GFunc::removeArrayTimer(oldTimers).empty());
    EXPECT_TRUE(GFunc::removeArrayTimer(lumeko::TimerList{}).empty());
    GFunc::removeTimer({});  // nothing given: nothing else is cancelled
    GFunc::removeTransition({});
}

TEST_F(GFuncTest, RemovingNothingCancelsNothingElse) {
    int fired = 0;
    auto keep = motion.after(10, [&] { ++fired; });
    GFunc::removeTimer(lk::TimerHandle{});
    // 50 ms is well past the 10 ms delay, so the timer fires, and just once, as no iterations were
    // given.
    motion.advanceFrame(50);
    EXPECT_EQ(fired, 1);
}

TEST_F(GFuncTest, SweepOfAMissingListSaysSo) {
    // Each row pairs a call on a null pointer with the exact text it prints. The casts give the
    // null a type, which a bare nullptr lacks, to choose the form of the helper.
    const struct {
        std::function<void()> call;
        std::string line;
    } cases[] = {
        {[] { GFunc::removeArrayTimer(static_cast<const lumeko::TimerList*>(nullptr)); },
         "At gfunc.removeArrayTimer\tError: not table\n"},
        {[] { GFunc::removeArrayTransition(static_cast<const lumeko::TweenList*>(nullptr)); },
         "At gfunc.removeArrayTransition\tError: not table\n"},
        {[] { GFunc::removeArrayRuntime(static_cast<const lumeko::RunList*>(nullptr)); },
         "At gfunc.removeArrayRuntime\tError: not table\n"},
        {[] { GFunc::removeArrayObject(static_cast<const std::vector<lk::DisplayPtr>*>(nullptr)); },
         "At gfunc.removeArrayObject\tError: not table\n"},
        {[] { EXPECT_FALSE(GFunc::getGlobalXY(static_cast<lk::DisplayObject*>(nullptr))); },
         "At gfunc.getGlobalXY\tError: not object\n"},
        {[] { EXPECT_FALSE(GFunc::getLimit(static_cast<lk::DisplayObject*>(nullptr))); },
         "At gfunc.getLimit\tError: not object\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(captured(c.call), c.line);
}

TEST_F(GFuncTest, ObjectsAreRemovedOnce) {
    auto parent = lk::Group::create();
    auto a = std::make_shared<SizedBox>(10, 10, 0, 0);
    auto b = std::make_shared<SizedBox>(10, 10, 0, 0);
    parent->insert(a);
    parent->insert(b);
    GFunc::removeObject(a);
    EXPECT_TRUE(a->isRemoved());
    EXPECT_EQ(parent->numChildren(), 1);
    GFunc::removeObject(a);  // a second time: nothing
    // Mixes an object already removed, one still in the parent and a null. The sweep has to cope
    // with all three, and takes the child count from 1 to 0.
    std::vector<lk::DisplayPtr> list = {a, b, nullptr};
    list = GFunc::removeArrayObject(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(parent->numChildren(), 0);
    // Removed objects have no place on the stage any more.
    EXPECT_EQ(captured([&] { EXPECT_FALSE(GFunc::getGlobalXY(b)); }),
              "At gfunc.getGlobalXY\tError: not object\n");
}

TEST_F(GFuncTest, CentreCornersAndHitTest) {
    auto parent = lk::Group::create();
    parent->x = 100;
    auto box = std::make_shared<SizedBox>(40, 20, 200, 100);  // x 280..320, y 90..110 on the stage
    parent->insert(box);
    const auto c = GFunc::getGlobalXY(box);
    ASSERT_TRUE(c);
    EXPECT_DOUBLE_EQ(c->x, 300);
    EXPECT_DOUBLE_EQ((*c)[1], 100);

    const auto plain = GFunc::getLimit(box);
    ASSERT_TRUE(plain);
    EXPECT_EQ((*plain)[0], (Point{320, 90}));   // top-right
    EXPECT_EQ((*plain)[1], (Point{280, 90}));   // top-left
    EXPECT_EQ((*plain)[2], (Point{280, 110}));  // bottom-left
    EXPECT_EQ((*plain)[3], (Point{320, 110}));  // bottom-right
    // The margin pushes each corner outwards on both axes: top-right (320, 90) becomes (340, 70),
    // bottom-left (280, 110) becomes (260, 130).
    const auto grown = GFunc::getLimit(box, 20);
    EXPECT_EQ((*grown)[0], (Point{340, 70}));
    EXPECT_EQ((*grown)[2], (Point{260, 130}));

    auto other = std::make_shared<SizedBox>(200, 100, 300, 100);  // x 300..500, y 50..150
    parent->insert(other);
    std::vector<lk::DisplayPtr> objs = {box, other};
    // x 310 lies in both boxes, 280..320 and 300..500, so list order decides; 340 is past the
    // first box and finds the second.
    EXPECT_EQ(GFunc::posisionInArrayObject({310, 100}, objs), 0u);  // the first in list order
    EXPECT_EQ(GFunc::posisionInArrayObject({340, 100}, objs), 1u);
    const std::vector<lk::DisplayPtr> one = {other};
    EXPECT_FALSE(GFunc::posisionInArrayObject({500, 100}, one));      // on the border
    // Here the margin shrinks the target, unlike in getLimit: 10 off each side leaves x 310..490,
    // so 495 misses and 485 hits.
    EXPECT_FALSE(GFunc::posisionInArrayObject({495, 100}, one, 10));  // 5 inside, margin 10
    EXPECT_EQ(GFunc::posisionInArrayObject({485, 100}, one, 10), 0u);
    EXPECT_FALSE(GFunc::posisionInArrayObject({0, 0}, objs));
    box->alpha = 0;  // alpha is not looked at
    EXPECT_EQ(GFunc::posisionInArrayObject({310, 100}, objs), 0u);
}

TEST(GFunc, Membership) {
    const std::vector<std::string> words = {"apple", "ant", "apple"};
    EXPECT_TRUE(GFunc::ofarr(std::string("apple"), words));
    EXPECT_FALSE(GFunc::ofarr(std::string("bee"), words));
    EXPECT_FALSE(GFunc::ofarr(std::string("5"), std::vector<std::string>{}));
    EXPECT_TRUE(GFunc::ofarr(5, std::vector<int>{1, 5}));
    // A number is not its text.
    const std::vector<nlohmann::json> mixed = {"5", "6"};
    // nlohmann::json compares the type as well as the value, so the number 5 does not match the
    // string "5".
    EXPECT_FALSE(GFunc::ofarr(nlohmann::json(5), mixed));
    EXPECT_TRUE(GFunc::ofarr(nlohmann::json("5"), mixed));
}

TEST(GFunc, FrameFileNames) {
    using V = std::vector<std::string>;
    // A count numbers the frames from 1, just before the extension; a list, as in the next calls,
    // supplies the suffixes itself and may start at 2 or be text.
    EXPECT_EQ(GFunc::createPathImage("play/box.png", 2), (V{"play/box1.png", "play/box2.png"}));
    EXPECT_EQ(GFunc::createPathImage("tumbi/tumbi.png", std::vector<int>{2, 3, 4, 5, 6, 7, 8}),
              (V{"tumbi/tumbi2.png", "tumbi/tumbi3.png", "tumbi/tumbi4.png", "tumbi/tumbi5.png",
                 "tumbi/tumbi6.png", "tumbi/tumbi7.png", "tumbi/tumbi8.png"}));
    EXPECT_EQ(GFunc::createPathImage("a/b.jpg", V{"_on", "_off"}),
              (V{"a/b_on.jpg", "a/b_off.jpg"}));
    EXPECT_TRUE(GFunc::createPathImage("play/box.png", 0).empty());
    EXPECT_TRUE(GFunc::createPathImage("ab", 3).empty());
}

}  // namespace
