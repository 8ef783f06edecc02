// The display tree without a renderer: bounds, hit testing, removal, fields.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/display_object.hpp"
#include "platform/display/image.hpp"
#include "platform/display/mask.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/sprite.hpp"

namespace {

using lk::Bounds;

void expectBounds(const Bounds& b, double x0, double y0, double x1, double y1) {
    EXPECT_NEAR(b.xMin, x0, 1e-6);
    EXPECT_NEAR(b.yMin, y0, 1e-6);
    EXPECT_NEAR(b.xMax, x1, 1e-6);
    EXPECT_NEAR(b.yMax, y1, 1e-6);
}

struct BoundsCase {
    const char* what;
    double x, y, xScale, yScale, rotation, anchorX, anchorY;
    Bounds expected;
};

TEST(DisplayBounds, TransformsOfABox) {
    const BoundsCase cases[] = {
        {"plain", 200, 100, 1, 1, 0, 0.5, 0.5, {150, 75, 250, 125}},
        {"scaled", 200, 100, 2, 2, 0, 0.5, 0.5, {100, 50, 300, 150}},
        {"flipped", 200, 100, -1, 1, 0, 0.5, 0.5, {150, 75, 250, 125}},
        {"flipped from the top-left", 200, 100, -1, 1, 0, 0, 0, {100, 100, 200, 150}},
        {"upside down from the top-left", 200, 100, 1, -1, 0, 0, 0, {200, 50, 300, 100}},
        {"rotated 90", 200, 100, 1, 1, 90, 0.5, 0.5, {175, 50, 225, 150}},
        {"rotated 90 from the top-left", 200, 100, 1, 1, 90, 0, 0, {150, 100, 200, 200}},
        {"non-uniform scale", 0, 0, 3, 0.5, 0, 0, 0, {0, 0, 300, 25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = lk::Rect::create(c.x, c.y, 100, 50);
        r->xScale = c.xScale;
        r->yScale = c.yScale;
        r->rotation = c.rotation;
        r->anchorX = c.anchorX;
        r->anchorY = c.anchorY;
        expectBounds(r->contentBounds(), c.expected.xMin, c.expected.yMin, c.expected.xMax,
                     c.expected.yMax);
    }
}

TEST(DisplayBounds, NestedGroupsCompose) {
    auto stage = lk::Group::create();
    auto outer = lk::Group::create();
    outer->x = 100;
    outer->y = 100;
    outer->xScale = outer->yScale = 0.5;
    auto inner = lk::Group::create();
    inner->x = 100;  // 50 stage points right of outer
    inner->rotation = 90;
    auto r = lk::Rect::create(0, 0, 100, 40);
    r->anchorX = 0;  // spans x 0..100 in inner space -> downward on stage after 90 degrees
    inner->insert(r);
    outer->insert(inner);
    stage->insert(outer);
    expectBounds(r->contentBounds(), 140, 100, 160, 150);
    expectBounds(outer->contentBounds(), 140, 100, 160, 150);
    expectBounds(stage->contentBounds(), 140, 100, 160, 150);
    EXPECT_NEAR(outer->width(), 40, 1e-6);  // local width of the content box
    double sx, sy;
    r->localToStage(100, 0, sx, sy);
    EXPECT_NEAR(sx, 150, 1e-6);
    EXPECT_NEAR(sy, 150, 1e-6);
    double lx, ly;
    r->stageToLocal(sx, sy, lx, ly);
    EXPECT_NEAR(lx, 100, 1e-6);
    EXPECT_NEAR(ly, 0, 1e-6);
}

TEST(DisplayBounds, EmptyGroupAndLinesAndAnchoredGroups) {
    auto g = lk::Group::create();
    g->x = 50;
    expectBounds(g->contentBounds(), 0, 0, 0, 0);

    auto line = lk::Line::create({{0, 0}, {100, 0}, {100, 50}}, 4);
    line->x = 10;
    line->y = 20;
    expectBounds(line->contentBounds(), 8, 18, 112, 72);

    // Anchored on its children: x, y is the centre of the content box.
    auto a = lk::Group::create();
    a->anchorChildren = true;
    a->insert(lk::Rect::create(0, 0, 20, 20));     // -10..10
    a->insert(lk::Rect::create(100, 40, 20, 20));  // 90..110, 30..50
    a->x = 400;
    a->y = 240;
    expectBounds(a->contentBounds(), 400 - 60, 240 - 30, 400 + 60, 240 + 30);
    a->anchorChildren = false;
    expectBounds(a->contentBounds(), 390, 230, 510, 290);
}

// What turns inside a group anchored on its children (blades, a wheel, a
// shake) never moves the group or the things beside it, also one group down.
TEST(DisplayBounds, ATurningChildNeverMovesItsAnchoredGroup) {
    auto stage = lk::Group::create();
    auto mill = lk::Group::create();
    mill->anchorChildren = true;
    mill->x = 300;
    mill->y = 200;
    stage->insert(mill);
    auto tower = lk::Rect::create(0, 0, 60, 100);
    mill->insert(tower);
    auto blades = lk::Rect::create(0, -30, 100, 20);  // a long bar above the tower's middle
    mill->insert(blades);
    auto hub = lk::Group::create();  // a bar one group down, turning too
    hub->x = 10;
    hub->y = 40;
    auto bar = lk::Rect::create(0, 0, 80, 10);
    hub->insert(bar);
    mill->insert(hub);
    // Laid out unturned: the box -50..50 x -50..50 about (0, 0) is centred on (0, 0).
    expectBounds(tower->contentBounds(), 270, 150, 330, 250);
    for (const double turn : {0.0, 30.0, 45.0, 90.0, 135.0, 270.0, 400.0}) {
        SCOPED_TRACE(turn);
        blades->rotation = turn;
        bar->rotation = -turn;
        expectBounds(tower->contentBounds(), 270, 150, 330, 250);
        EXPECT_NEAR(blades->contentBounds().centerX(), 300, 1e-6);
        EXPECT_NEAR(blades->contentBounds().centerY(), 170, 1e-6);
        EXPECT_NEAR(bar->contentBounds().centerX(), 310, 1e-6);
        EXPECT_NEAR(bar->contentBounds().centerY(), 240, 1e-6);
        // The group still reports the content as drawn.
        const Bounds drawn = lk::unite(lk::unite(tower->contentBounds(), blades->contentBounds()),
                                       bar->contentBounds());
        expectBounds(mill->contentBounds(), drawn.xMin, drawn.yMin, drawn.xMax, drawn.yMax);
    }
    // A moved child still re-centres it: the box is -50..70 wide.
    tower->x = 40;
    expectBounds(tower->contentBounds(), 300, 150, 360, 250);
}

TEST(DisplayHit, ShapesTransformsAndNesting) {
    auto stage = lk::Group::create();
    auto rot = lk::Rect::create(200, 200, 100, 100);
    rot->rotation = 45;
    stage->insert(rot);
    EXPECT_TRUE(rot->hitTest(200, 200));
    EXPECT_TRUE(rot->hitTest(200, 265));   // along the diagonal, inside the diamond
    EXPECT_FALSE(rot->hitTest(255, 255));  // in the box's corner, outside the diamond

    auto flip = lk::Rect::create(100, 400, 50, 20);
    flip->anchorX = 0;
    flip->xScale = -1;  // covers x 50..100
    stage->insert(flip);
    EXPECT_TRUE(flip->hitTest(75, 400));
    EXPECT_FALSE(flip->hitTest(125, 400));

    auto circle = lk::Circle::create(500, 100, 50);
    stage->insert(circle);
    EXPECT_TRUE(circle->hitTest(540, 100));
    EXPECT_FALSE(circle->hitTest(545, 145));  // box corner

    auto rounded = lk::Rect::create(500, 300, 100, 100, 30);
    stage->insert(rounded);
    EXPECT_TRUE(rounded->hitTest(500, 252));
    EXPECT_FALSE(rounded->hitTest(452, 252));  // cut-off corner

    auto g = lk::Group::create();
    g->x = 600;
    g->y = 200;
    g->xScale = 2;
    g->yScale = 0.5;
    auto inner = lk::Rect::create(10, 0, 20, 20);  // stage x 600..640, y 195..205
    g->insert(inner);
    stage->insert(g);
    EXPECT_TRUE(inner->hitTest(635, 203));
    EXPECT_FALSE(inner->hitTest(635, 208));
    EXPECT_FALSE(inner->hitTest(645, 200));
    EXPECT_TRUE(g->hitTest(635, 203));
    EXPECT_FALSE(g->hitTest(595, 200));

    std::vector<lk::Point> vee = {{0, 0}, {50, 100}, {100, 0}, {50, 40}};
    auto poly = lk::Polygon::create(300, 400, vee);  // box 100x100 centred on 300,400
    stage->insert(poly);
    EXPECT_TRUE(poly->hitTest(300, 420));   // lower part of the V
    EXPECT_FALSE(poly->hitTest(300, 360));  // the notch

    auto line = lk::Line::create({{0, 0}, {100, 100}}, 10);
    line->x = 0;
    line->y = 0;
    stage->insert(line);
    EXPECT_TRUE(line->hitTest(52, 48));
    EXPECT_FALSE(line->hitTest(80, 20));
}

TEST(DisplayHit, AlphaVisibilityAndHitTestable) {
    struct Case {
        const char* what;
        double alpha, parentAlpha;
        bool visible, parentVisible, hitTestable, hits;
    };
    const Case cases[] = {
        {"plain", 1, 1, true, true, false, true},
        {"alpha 0", 0, 1, true, true, false, false},
        {"alpha 0.01", 0.01, 1, true, true, false, true},
        {"invisible", 1, 1, false, true, false, false},
        {"parent alpha 0", 1, 0, true, true, false, false},
        {"parent invisible", 1, 1, true, false, false, false},
        {"alpha 0 but hit-testable", 0, 1, true, true, true, true},
        {"invisible but hit-testable", 1, 1, false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto parent = lk::Group::create();
        parent->alpha = c.parentAlpha;
        parent->isVisible = c.parentVisible;
        auto r = lk::Rect::create(100, 100, 50, 50);
        r->alpha = c.alpha;
        r->isVisible = c.visible;
        r->isHitTestable = c.hitTestable;
        parent->insert(r);
        EXPECT_EQ(r->hitTest(100, 100), c.hits);
        EXPECT_EQ(parent->hitTest(100, 100), c.hits && c.parentAlpha > 0 && c.parentVisible);
    }
}

// A round picture in a clear square: by default its whole box takes taps;
// with hitOnDrawn only the drawn disc does, under scale and anchor too, and
// its drawn bounds are the disc's box.
TEST(DisplayHit, PictureHitOnItsDrawnPartOnly) {
    lk::PixelBuffer px(40, 40);  // clear
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if ((x - 19.5) * (x - 19.5) + (y - 19.5) * (y - 19.5) < 18 * 18)
                px.at(x, y) = {255, 0, 0, 255};
    for (int y = 36; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (px.at(x, y).a == 0) px.at(x, y) = {0, 0, 255, 40};  // a faint shadow
    auto img = lk::Image::fromPixels(px, 80, 80);                   // shown at twice its pixels
    img->x = 200;
    img->y = 100;  // box 160..240 x 60..140
    const struct {
        double x, y;
        bool byBox, byDrawn;
    } taps[] = {
        {200, 100, true, true},   // the middle
        {163, 63, true, false},   // a clear corner
        {236, 137, true, false},  // under the faint shadow
        {200, 64, true, true},    // the top of the disc
        {250, 100, false, false},
    };
    for (const auto& t : taps) {
        SCOPED_TRACE(testing::Message() << t.x << "," << t.y);
        img->hitOnDrawn = false;
        EXPECT_EQ(img->hitTest(t.x, t.y), t.byBox);
        img->hitOnDrawn = true;
        EXPECT_EQ(img->hitTest(t.x, t.y), t.byDrawn);
    }
    expectBounds(img->drawnBounds(), 164, 64, 236, 136);
    img->anchorX = 0;
    img->anchorY = 1;
    img->yScale = 0.5;  // box 200..280 x 60..100
    EXPECT_TRUE(img->hitTest(240, 80));
    EXPECT_FALSE(img->hitTest(203, 62));
    expectBounds(img->drawnBounds(), 204, 62, 276, 98);
    auto clear = lk::Image::fromPixels(lk::PixelBuffer(10, 10), 10, 10);
    EXPECT_TRUE(clear->drawnBounds().isEmpty());
}

// A picture's drawn box comes from a measure taken when its pixels were
// made: only pixels above a quarter's alpha count, so a faint halo or shadow
// round a picture is not part of it, and asking copies no pixels. Each case
// is a 10 x 10 picture, shown at 20 x 20 points from (100, 50).
TEST(DisplayHit, APicturesDrawnBoxLeavesOutItsClearMarginAndFaintHalo) {
    struct Case {
        const char* what;
        int core0, core1;    // an opaque square core.. past its end (equal: none)
        std::uint8_t halo;   // alpha of a one-pixel ring round the core (0: none)
        lk::PixelBox drawn;  // expected, in the picture's pixels
    };
    const Case cases[] = {
        {"all clear", 0, 0, 0, {}},
        {"a core in a clear margin", 3, 7, 0, {3, 3, 7, 7}},
        {"with a faint halo", 3, 7, 40, {3, 3, 7, 7}},
        {"with a halo at a quarter", 3, 7, 64, {3, 3, 7, 7}},
        {"with a halo just above a quarter", 3, 7, 65, {2, 2, 8, 8}},
        {"a faint halo alone", 5, 5, 40, {}},
        {"opaque to the edges", 0, 10, 0, {0, 0, 10, 10}},
        {"one pixel in the last corner", 9, 10, 0, {9, 9, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lk::PixelBuffer px(10, 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                const bool core = x >= c.core0 && x < c.core1 && y >= c.core0 && y < c.core1;
                const bool ring = x >= c.core0 - 1 && x <= c.core1 && y >= c.core0 - 1 &&
                                  y <= c.core1 && c.core1 > c.core0;
                if (core) {
                    px.at(x, y) = {200, 0, 0, 255};
                } else if (c.halo > 0 && (ring || (c.core1 == c.core0 && x >= 4 && x < 6))) {
                    px.at(x, y) = {0, 0, 0, c.halo};
                }
            }
        auto img = lk::Image::fromPixels(px, 20, 20);
        img->anchorX = img->anchorY = 0;
        img->x = 100;
        img->y = 50;
        const long copies = lk::Texture::pixelCopies();
        EXPECT_EQ(img->texture()->drawnBox(), c.drawn);
        const Bounds b = img->drawnBounds();
        if (c.drawn.empty()) {
            EXPECT_TRUE(b.isEmpty());
        } else {
            expectBounds(b, 100 + 2 * c.drawn.x0, 50 + 2 * c.drawn.y0, 100 + 2 * c.drawn.x1,
                         50 + 2 * c.drawn.y1);
        }
        EXPECT_EQ(lk::Texture::pixelCopies(), copies);
    }
}

// A round thing in a square box: a group of a 100-point picture and an
// item over it that sticks out on the right, scaled and anchored, with its
// hit circle taken from the picture. The box's corners and the item's
// overhang take no touch, the picture's rim does; the circle turns with it.
TEST(DisplayHit, AGroupTakesTouchesWithinTheCircleOfItsRoundPart) {
    auto g = lk::Group::create();
    auto round = lk::Rect::create(0, 0, 100, 100);
    auto item = lk::Rect::create(20, 0, 90, 90);
    g->insert(round);
    g->insert(item);
    g->anchorChildren = true;  // the content's middle (7.5, 0) on the origin
    g->xScale = g->yScale = 0.8;
    g->hitCircleOn(*round);
    EXPECT_NEAR(g->hitCircle.radius, 50, 1e-9);
    EXPECT_NEAR(g->hitCircle.x, -7.5, 1e-9);
    EXPECT_NEAR(g->hitCircle.y, 0, 1e-9);
    auto parent = lk::Group::create();
    parent->insert(g);
    g->x = 300;
    g->y = 200;  // the picture on the stage: 254..334 x 160..240, round (294, 200)
    const struct {
        double x, y;
        bool byCircle, byBox;
    } taps[] = {
        {294, 200, true, true},   {333, 200, true, true},
        {294, 161, true, true},   {321, 227, true, true},   // inside, on the diagonal
        {330, 236, false, true},  {256, 162, false, true},  // the picture's corners
        {345, 200, false, true},                            // the item's overhang
        {350, 200, false, false},
    };
    for (const auto& t : taps) {
        SCOPED_TRACE(testing::Message() << t.x << "," << t.y);
        EXPECT_EQ(g->hitTest(t.x, t.y), t.byCircle);
        const auto circle = g->hitCircle;
        g->hitCircle = {};
        EXPECT_EQ(g->hitTest(t.x, t.y), t.byBox);
        g->hitCircle = circle;
    }
    g->rotation = 45;
    EXPECT_FALSE(g->hitTest(330, 236));
    EXPECT_TRUE(g->hitTest(294, 200));
    // A shape's own circle; a hit-testable group at alpha 0 keeps its circle.
    auto pic = lk::Rect::create(100, 100, 60, 60);
    pic->hitCircleOn(*pic);
    EXPECT_TRUE(pic->hitTest(100, 129));
    EXPECT_FALSE(pic->hitTest(127, 127));
    g->alpha = 0;
    g->isHitTestable = true;
    EXPECT_FALSE(g->hitTest(330, 236));
    EXPECT_TRUE(g->hitTest(294, 200));
}

TEST(DisplayHit, ZeroScaleAndMaskClip) {
    auto r = lk::Rect::create(100, 100, 50, 50);
    r->xScale = 0;
    EXPECT_FALSE(r->hitTest(100, 100));  // no inverse: nothing to hit, no crash
    r->xScale = 1;
    // A mask showing only the left half of a 50x50 box.
    lk::PixelBuffer px(50, 50, {0, 0, 0, 255});
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 25; ++x) px.at(x, y) = {255, 255, 255, 255};
    r->setMask(lk::Mask::fromPixels(px));
    EXPECT_TRUE(r->hitTest(90, 100));
    EXPECT_FALSE(r->hitTest(110, 100));
    r->maskX = 20;  // shifts the shown half right
    EXPECT_TRUE(r->hitTest(110, 100));
}

// How much of a mask shows is luminance times alpha, kept as made: building
// one reads no picture's pixels back.
TEST(MaskValues, LuminanceTimesAlphaKeptWithoutReadingThePictureBack) {
    struct Case {
        lk::Rgba pixel;
        double shows;
    };
    const Case cases[] = {
        {{255, 255, 255, 255}, 1.0}, {{0, 0, 0, 255}, 0.0},       {{255, 255, 255, 0}, 0.0},
        {{255, 255, 255, 128}, 0.5}, {{128, 128, 128, 255}, 0.5}, {{255, 0, 0, 255}, 0.3},
    };
    lk::PixelBuffer px(int(std::size(cases)), 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) px.at(int(i), 0) = cases[i].pixel;
    const long copies = lk::Texture::pixelCopies();
    auto mask = lk::Mask::fromPixels(px);
    EXPECT_EQ(lk::Texture::pixelCopies(), copies);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_NEAR(mask->valueAt(int(i), 0), cases[i].shows, 0.01) << "case " << i;
    }
    EXPECT_EQ(mask->valueAt(-1, 0), 0.0);
    EXPECT_EQ(mask->width(), int(std::size(cases)));
}

TEST(DisplayTree, RemovalFiresHooksOnceChildrenFirst) {
    std::vector<std::string> seen;
    const int id = lk::DisplayObject::addGlobalRemovalHook(
        [&](lk::DisplayObject& o) { seen.push_back(o.name); });
    const long before = lk::DisplayObject::liveCount();
    {
        auto stage = lk::Group::create();
        auto g = lk::Group::create();
        g->name = "g";
        auto a = lk::Rect::create(0, 0, 1, 1);
        a->name = "a";
        auto inner = lk::Group::create();
        inner->name = "inner";
        auto b = lk::Circle::create(0, 0, 1);
        b->name = "b";
        inner->insert(b);
        g->insert(a);
        g->insert(inner);
        stage->insert(g);
        lk::DisplayRef weakB = b;
        b.reset();

        g->removeSelf();
        g->removeSelf();  // second time does nothing
        stage->remove(*g);
        EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "inner", "g"}));
        EXPECT_EQ(g->parent(), nullptr);
        EXPECT_TRUE(g->isRemoved());
        EXPECT_TRUE(a->isRemoved());
        EXPECT_EQ(stage->numChildren(), 0);
        EXPECT_FALSE(weakB.expired());  // still owned by inner, which g owns
        g.reset();
        inner.reset();
        EXPECT_TRUE(weakB.expired());

        // Moving between parents is not a removal.
        seen.clear();
        auto p1 = lk::Group::create(), p2 = lk::Group::create();
        auto c = lk::Rect::create(0, 0, 1, 1);
        c->name = "c";
        p1->insert(c);
        p2->insert(c);
        EXPECT_TRUE(seen.empty());
        EXPECT_EQ(p1->numChildren(), 0);
        EXPECT_EQ(c->parent(), p2.get());
        p2->removeAll();
        EXPECT_EQ(seen, std::vector<std::string>{"c"});
    }
    lk::DisplayObject::removeGlobalRemovalHook(id);
    EXPECT_EQ(lk::DisplayObject::liveCount(), before);
}

TEST(DisplayTree, HookMayRemoveOthersAndThrow) {
    auto stage = lk::Group::create();
    auto a = lk::Rect::create(0, 0, 1, 1);
    auto b = lk::Rect::create(0, 0, 1, 1);
    stage->insert(a);
    stage->insert(b);
    int calls = 0;
    const int id = lk::DisplayObject::addGlobalRemovalHook([&](lk::DisplayObject& o) {
        ++calls;
        if (&o == a.get()) {
            b->removeSelf();  // re-entrant removal of a sibling
            throw std::runtime_error("hook failed");
        }
    });
    a->removeSelf();
    lk::DisplayObject::removeGlobalRemovalHook(id);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(stage->numChildren(), 0);
}

TEST(DisplayTree, InsertOrderAndCycles) {
    auto g = lk::Group::create();
    auto a = lk::Rect::create(0, 0, 1, 1), b = lk::Rect::create(0, 0, 1, 1),
         c = lk::Rect::create(0, 0, 1, 1);
    g->insert(a);
    g->insert(b);
    g->insert(c, 0);
    EXPECT_EQ(g->child(0), c);
    EXPECT_EQ(g->child(2), b);
    g->toFront(*c);
    EXPECT_EQ(g->child(2), c);
    g->toBack(*b);
    EXPECT_EQ(g->child(0), b);
    g->insert(a);  // re-insert moves it on top, no duplicate
    EXPECT_EQ(g->numChildren(), 3);
    EXPECT_EQ(g->child(2), a);

    auto inner = lk::Group::create();
    g->insert(inner);
    inner->insert(g);  // would make a cycle
    EXPECT_EQ(inner->numChildren(), 0);
    g->insert(g);
    EXPECT_EQ(g->numChildren(), 4);
}

TEST(DisplayTree, PropsAndFields) {
    auto r = lk::Rect::create(0, 0, 10, 20);
    r->setProp(lk::Prop::Alpha, 1.4);  // an overshooting tween
    EXPECT_EQ(r->alpha, 1);
    r->setProp(lk::Prop::Alpha, -0.2);
    EXPECT_EQ(r->alpha, 0);
    r->setProp(lk::Prop::Width, 30);
    EXPECT_EQ(r->width(), 30);
    EXPECT_EQ(r->getProp(lk::Prop::Height), 20);
    r->setProp(lk::Prop::MaskScaleX, 2);
    EXPECT_EQ(r->maskScaleX, 2);

    r->setField<int>("page", 3);
    ASSERT_NE(r->field<int>("page"), nullptr);
    EXPECT_EQ(*r->field<int>("page"), 3);
    EXPECT_EQ(r->field<std::string>("page"), nullptr);  // wrong type is not a crash
    r->clearField("page");
    EXPECT_FALSE(r->hasField("page"));
}

TEST(DisplaySprite, SequencesStepAndStop) {
    lk::PixelBuffer px(64, 32, {255, 0, 0, 255});
    auto sheet = std::make_shared<lk::ImageSheet>(lk::TextureCache::fromPixels(px),
                                                  lk::SheetOptions{32, 32, 0});
    EXPECT_EQ(sheet->frameCount(), 2);
    auto s = lk::Sprite::create(
        sheet, {{.name = "walk", .start = 1, .count = 2, .time = 200},
                {.name = "once", .frames = {2, 1, 2}, .time = 300, .loopCount = 1}});
    EXPECT_EQ(s->width(), 32);
    s->play();
    lk::Sprite::advanceAll(100);
    EXPECT_EQ(s->sheetFrame(), 2);
    lk::Sprite::advanceAll(100);
    EXPECT_EQ(s->sheetFrame(), 1);  // loops
    s->setSequence("once");
    EXPECT_FALSE(s->isPlaying());
    s->play();
    for (int i = 0; i < 10; ++i) lk::Sprite::advanceAll(100);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->frame(), 3);  // ends on its last frame
    EXPECT_EQ(s->sheetFrame(), 2);
    s->setSequence("nope");  // logged, unchanged
    EXPECT_EQ(s->sequence(), "once");
    s->setFrame(99);
    EXPECT_EQ(s->frame(), 3);
    s->play();
    s->removeSelf();
    lk::Sprite::advanceAll(1000);  // a removed sprite stays put
    EXPECT_EQ(s->frame(), 3);
    lk::Sprite::clearAll();
}

}  // namespace
