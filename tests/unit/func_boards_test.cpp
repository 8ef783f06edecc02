// Board, picture and prop builders of `func`, and the vowel test.
#include <cmath>
#include <set>

#include "framework/lib/gfunc.hpp"
#include "func_fixture.hpp"

namespace {

using functest::FuncWorld;
using lumeko::Point;
using lumeko::Rgb;

// Builds boards, pictures and props through `func` and checks what comes back: image files, child
// order, the spacing of the parts and the tint or scale they start with. The ones that move are
// then driven by advancing the fixture's clock by hand, so states in mid-animation can be read at
// known times. Where a test ends in the leak check, the object is first taken out of its parent
// and the test's own pointers to it are reset, as either would keep it alive.
class FuncBoards : public FuncWorld {};

TEST_F(FuncBoards, BoardFaceIsWhiteUnlessTintedAndSitsOffTheFrame) {
    auto b = func.c_bang2();
    EXPECT_EQ(b->obj2->tint, (Rgb{1, 1, 1, 1}));
    EXPECT_EQ(b->obj2->fileImage, "image/play/bang22.png");
    EXPECT_EQ(b->obj1->fileImage, "image/play/bang21.png");
    EXPECT_NEAR(b->obj2->x - b->obj1->x, 5, 1e-9);
    EXPECT_NEAR(b->obj2->y - b->obj1->y, -13, 1e-9);
    EXPECT_EQ(b->child(0), b->obj2) << "the face beneath the frame";
    b->setColor(Rgb{0.9, 0.9, 0.8, 1});
    EXPECT_EQ(b->obj2->tint, (Rgb{0.9, 0.9, 0.8, 1}));
    // An empty colour keeps the last tint; it doesn't bring back the white of an untinted board.
    b->setColor(std::nullopt);
    EXPECT_EQ(b->obj2->tint, (Rgb{0.9, 0.9, 0.8, 1})) << "no colour, no change";
    // Each component is limited to 0..1 by itself: 2 becomes 1, -1 becomes 0 and 0.5 passes
    // unchanged.
    auto tinted = func.c_bang2({.color = Rgb{2, 0.5, -1, 1}});
    EXPECT_EQ(tinted->obj2->tint, (Rgb{1, 0.5, 0, 1})) << "components clamped";
}

// A thing hung on a tag is moved onto the tag's wooden part below its
// strings (and below the board the tag hangs from), 4 points in from its
// edges; one taller than that part is centred on it.
TEST_F(FuncBoards, AThingHungOnATagLiesOnWhatShowsOfIt) {
    // All numbers are in the tag's space. `y` is the thing's centre before the call, `top` and
    // `bottom` its edges afterwards, and `hiddenAbove` the y down to which the upper board covers
    // the tag; -1e9 means it covers nothing.
    struct Case {
        const char* what;
        double y, height, hiddenAbove, top, bottom;
    };
    // The tag: 100 x 100 points centred on (0, 0); its wood from y -25 to 50.
    const Case cases[] = {
        {"on the wood already", 10, 40, -1e9, -10, 30},
        {"hanging past its foot", 40, 40, -1e9, 6, 46},
        {"up among the strings", -40, 20, -1e9, -21, -1},
        {"behind the board above", -10, 30, 5, 9, 39},
        {"taller than what shows", 0, 60, 20, 5, 65},
    };
    // With nothing covered the thing may lie from -21 to 46. Centred on 40 and 40 high it spans 20
    // to 60, so it goes up by 14 to 6..46. Covered down to 5, the upper limit becomes 9. Covered
    // down to 20, only 30 points show, so a thing 60 high is centred on 35 and spans 5 to 65.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // This local root shadows the fixture's. It stays at the origin, so the bounds read below
        // can be compared directly with the table.
        auto root = lk::Group::create();
        auto tag = lk::Rect::create(0, 0, 100, 100);
        auto thing = lk::Rect::create(0, 0, 20, c.height / 2);
        auto holder = lk::Group::create();
        holder->yScale = 2;  // the thing's parent is scaled: it moves in its own space
        thing->y = c.y / 2;
        root->insert(tag);
        root->insert(holder);
        holder->insert(thing);
        lumeko::Func::hangOnTag(*thing, *tag, c.hiddenAbove);
        const lk::Bounds b = thing->contentBounds();
        EXPECT_NEAR(b.yMin, c.top, 1e-6);
        EXPECT_NEAR(b.yMax, c.bottom, 1e-6);
    }
}

TEST_F(FuncBoards, FramedPictureOpensAndClosesItsShutter) {
    auto f = func.c_khungpic("apple");
    root->insert(f);
    EXPECT_EQ(f->obj->fileImage, "image/vocabulary/apple.png");
    EXPECT_LE(f->obj->xScale, 0.8) << "at most 0.8, less where it would run over the frame";
    EXPECT_EQ(f->obj->yScale, f->obj->xScale);
    EXPECT_EQ(f->child(2), f->khung2) << "the shutter on top";
    EXPECT_EQ(f->khung2->alpha, 1);
    EXPECT_EQ(f->khung2->yScale, 1);

    int opened = 0, closed = 0;
    // A time of 0 runs the callback before `show` returns, with no clock step needed.
    f->show(0, [&] { ++opened; });
    EXPECT_EQ(opened, 1) << "at once";
    EXPECT_EQ(f->khung2->alpha, 0);
    EXPECT_DOUBLE_EQ(f->khung2->yScale, 0.001);

    f->hide(500, [&] { ++closed; });
    EXPECT_EQ(f->khung2->alpha, 1) << "visible from the first moment";
    EXPECT_FALSE(global.tween.empty());
    // Half of the 500 ms has passed, so a linear close stands near half height; the tolerance
    // equals 25 ms of travel.
    advance(250);
    EXPECT_NEAR(f->khung2->yScale, 0.5, 0.05) << "even pace";
    advance(300);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(f->khung2->yScale, 1);

    // The callback may be left out.
    f->show(500);
    advance(600);
    EXPECT_EQ(f->khung2->alpha, 0);
    f->removeSelf();
    f.reset();
    expectNoLeaks();
}

TEST_F(FuncBoards, BodyCloseUpsPutAPointOnEachPlace) {
    struct Case {
        std::string name;
        std::vector<Point> places;
    };
    const Case cases[] = {
        {"head", {{402, 100}, {462.5, 249.5}, {405.5, 267.5}, {401, 321.5}, {252, 266}}},
        {"arm", {{290, 190}, {410, 265}, {530, 215}}},
        {"leg", {{290, 340}, {450, 310}, {325, 150}}},
    };
    for (const Case& c : cases) {
        auto b = func.c_body(c.name);
        EXPECT_EQ(b->name, c.name);
        EXPECT_EQ(b->obj->fileImage, "image/play/" + c.name + ".png");
        // Names and places are paired by index, so reordering a list in the content moves its
        // names to other points.
        const auto& parts = content.body1.at(c.name);
        ASSERT_EQ(b->arr.size(), parts.size());
        EXPECT_EQ(b->arr.size(), c.places.size());
        // The close-up's top-left corner is the origin of the places.
        const double left = b->obj->x - b->obj->width() / 2;
        const double top = b->obj->y - b->obj->height() / 2;
        for (std::size_t i = 0; i < b->arr.size(); ++i) {
            const auto& part = b->arr[i];
            EXPECT_EQ(part.name, parts[i]);
            EXPECT_EQ(part.point->name, parts[i]);
            EXPECT_EQ(part.obj->name, parts[i]);
            EXPECT_EQ(part.point->fileImage, "image/play/point.png");
            EXPECT_EQ(part.obj->fileImage, "image/play/" + parts[i] + ".png");
            // The places are written in a space where the close-up's corner is (230, 75). The
            // head's first place, (402, 100), is therefore 172 right of and 25 below the picture's
            // corner.
            EXPECT_NEAR(part.point->x - left, c.places[i].x - 230, 1e-9) << c.name << i;
            EXPECT_NEAR(part.point->y - top, c.places[i].y - 75, 1e-9) << c.name << i;
            EXPECT_EQ(part.obj->alpha, 0);
            // The point holds a weak handle to its part's picture, which leads from one to the
            // other without owning it.
            ASSERT_TRUE(part.point->field<lk::DisplayRef>("obj"));
            EXPECT_EQ(part.point->field<lk::DisplayRef>("obj")->lock(), part.obj);
            EXPECT_EQ(part.obj->x, b->obj->x);
            // Building the close-up also registers each part's sound under the part's name.
            ASSERT_TRUE(global.audio.get(parts[i]));
            EXPECT_EQ(global.audio.get(parts[i])->file(), "audio/common/body/" + parts[i] + ".mp3");
        }
        // Stacking: the picture, then each part's picture with its point above.
        EXPECT_EQ(b->child(0), b->obj);
        for (std::size_t i = 0; i < b->arr.size(); ++i) {
            EXPECT_EQ(b->child(int(1 + 2 * i)), b->arr[i].obj);
            EXPECT_EQ(b->child(int(2 + 2 * i)), b->arr[i].point);
        }
        // The rule returns the places as tabled, before the corner is subtracted.
        EXPECT_EQ(lumeko::funcrules::bodyPlaces(c.name), c.places);
    }
}

// The shorter of the two lists decides: two names for the head's five places give two parts, five
// names for the arm's three places give three.
TEST_F(FuncBoards, BodyPartListsShorterOrLongerThanThePlaces) {
    content.body1["head"] = {"eye", "nose"};
    content.body1["arm"] = {"shoulder", "elbow", "hand", "finger", "nail"};
    EXPECT_EQ(func.c_body("head")->arr.size(), 2u);
    auto arm = func.c_body("arm");
    EXPECT_EQ(arm->arr.size(), 3u) << "no point without a place";
    EXPECT_EQ(func.c_body("tail")->arr.size(), 0u) << "an unknown close-up has no parts";
}

TEST_F(FuncBoards, HammerStrikesAndSparklesInItsParent) {
    auto parent = lk::Group::create();
    root->insert(parent);
    auto h = func.c_bua();
    parent->insert(h);
    h->x = 300;
    h->y = 200;
    EXPECT_EQ(h->obj->alpha, 0);
    EXPECT_EQ(h->eff->alpha, 0);
    // With this anchor, x is the hammer's right edge, so its left edge is a whole width away, not
    // half.
    EXPECT_EQ(h->obj->anchorX, 1);
    EXPECT_EQ(h->child(0), h->eff) << "the marker beneath the hammer";
    // The marker: 25 in from the hammer's left edge, its bottom on its middle line.
    const double hammerLeft = h->obj->x - h->obj->width();
    EXPECT_NEAR(h->eff->x - hammerLeft, 25, 1e-9);
    EXPECT_NEAR(h->eff->y + h->eff->height() / 2, h->obj->y, 1e-9);

    h->dap();
    EXPECT_EQ(h->obj->rotation, 50);
    EXPECT_DOUBLE_EQ(h->obj->alpha, 0.9);
    // Taken while the swing runs, as the sparkles are to appear around this spot.
    const Point impact = *lumeko::GFunc::getGlobalXY(h->eff);
    EXPECT_EQ(global.tween.size(), 1u);
    EXPECT_EQ(parent->numChildren(), 1);
    // The swing lasts 200 ms; the extra frame lets its end be handled.
    advance(200 + lk::Clock::kFrameMs);
    EXPECT_EQ(h->obj->alpha, 0);
    EXPECT_NEAR(h->obj->rotation, -5, 1e-9);
    // The sparkles become a sibling of the hammer, so hiding the hammer does not hide them.
    ASSERT_EQ(parent->numChildren(), 2);
    auto sparkle = std::dynamic_pointer_cast<lumeko::SparkleGroup>(parent->child(1));
    ASSERT_TRUE(sparkle);
    EXPECT_EQ(sparkle->arr.size(), 20u);
    for (const auto& r : sparkle->arr) {
        auto p = r.lock();
        ASSERT_TRUE(p);
        EXPECT_LE(std::abs(p->x - impact.x), 20);
        // They scatter around a centre 30 below the impact: for an impact at y 170, between 180
        // and 220.
        EXPECT_LE(std::abs(p->y - (impact.y + 30)), 20);
    }
    advance(1000);
    parent->removeSelf();
    parent.reset();
    h.reset();
    sparkle.reset();
    expectNoLeaks();
}

TEST_F(FuncBoards, HammerRemovedMidSwingIsSafe) {
    auto h = func.c_bua();
    root->insert(h);
    h->dap();
    h->dap();  // again during the swing: both swings run out
    advance(100);
    // Halfway through a swing the hammer loses its parent and the last pointer here; the remaining
    // time then runs without it.
    h->removeSelf();
    h.reset();
    advance(500);
    expectNoLeaks();
}

TEST_F(FuncBoards, StickerBirdCarriesAHiddenStickerUnderItsPlayingClip) {
    func.setMovieLudra(&movieludra);
    global.dxScale = 0.8;
    // If the draws are even, a given number stays out of all sixty with a chance of 0.9^60, about
    // 0.2%.
    std::set<int> drawn;
    for (int i = 0; i < 60; ++i) {
        auto b = func.c_sticker();
        drawn.insert(b->ran);
        EXPECT_EQ(b->obj->fileImage, "image/play/sticker" + std::to_string(b->ran) + ".png");
    }
    // Ten distinct integers with least 1 and greatest 10 can only be 1 to 10, each seen.
    EXPECT_EQ(drawn.size(), 10u);
    EXPECT_EQ(*drawn.begin(), 1);
    EXPECT_EQ(*drawn.rbegin(), 10);

    auto b = func.c_sticker();
    EXPECT_EQ(b->xScale, 0.8);
    EXPECT_EQ(b->obj->alpha, 0);
    EXPECT_EQ(b->chan->fileImage, "image/play/chim4.png");
    EXPECT_EQ(b->child(2), b->chan) << "the feet over the sticker";
    auto clip = b->chim;
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frameCount(), 3);
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_DOUBLE_EQ(clip->speed(), 0.4);
    EXPECT_EQ(clip->frameImage(1)->fileImage, "image/play/chim1.png");
    // The sticker's top edge 32 points above the bird's bottom edge.
    const lk::Bounds bird = clip->contentBounds();
    EXPECT_NEAR(b->obj->y - b->obj->height() / 2, bird.yMax - 32, 1e-6);
    EXPECT_NEAR(b->obj->x, clip->x, 1e-9);
}

// Here `setMovieLudra` isn't called, yet the clip must have the same three frames and start
// playing.
TEST_F(FuncBoards, StickerBirdWithoutTheClipModuleStillFlaps) {
    auto b = func.c_sticker();
    ASSERT_TRUE(b->chim);
    EXPECT_EQ(b->chim->frameCount(), 3);
    EXPECT_TRUE(b->chim->isPlaying());
    root->insert(b);
    std::set<int> shown;
    for (int f = 0; f < 30; ++f) {
        frame();
        shown.insert(b->chim->currentFrame());
    }
    // Equality also shows that frames count from 1 and none outside 1..3 turns up.
    EXPECT_EQ(shown, (std::set<int>{1, 2, 3}));
    b->removeSelf();
    b.reset();
    expectNoLeaks();
}

TEST_F(FuncBoards, HintHandIsScaledWithTheTouchMarkBeneathIt) {
    global.dxScale = 1;
    global.dyScale = 0.7;
    auto h = func.c_hand();
    EXPECT_EQ(h->xScale, 1);
    EXPECT_EQ(h->yScale, 0.7);
    EXPECT_EQ(h->child(0), h->touch);
    // Both offsets are in the group's own space, so the 0.7 does not shorten the 40.
    EXPECT_NEAR(h->touch->x - h->hand->x, -8, 1e-9);
    EXPECT_NEAR(h->touch->y - h->hand->y, -40, 1e-9);
}

TEST_F(FuncBoards, VowelsInEitherCase) {
    for (const char* v : {"a", "e", "i", "o", "u", "A", "E", "I", "O", "U"})
        EXPECT_TRUE(lumeko::Func::isVowel(v)) << v;
    // The whole string has to be one vowel: "ae" fails although it starts with one, and so does
    // the empty string. Y counts as a consonant.
    for (const char* c : {"b", "y", "Y", "z", "", "ae", "1"})
        EXPECT_FALSE(lumeko::Func::isVowel(c)) << c;
}

}  // namespace
