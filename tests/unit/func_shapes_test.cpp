// Shape and colour builders of `func`: shapes, drawing shapes, colour splats
// and puzzle quarters.
#include <cmath>
#include <set>

#include "func_fixture.hpp"

namespace {

using functest::FuncWorld;
using lumeko::Point;
using lumeko::Rgb;
using lumeko::rgb255;

// Checks how the shape, drawing shape, colour splat and puzzle quarter builders lay out their
// parts: which picture is tinted, which file it shows, where helper points and hit areas sit, and
// in what order children are stacked. Nearly everything is read straight after building, without
// running frames. Positions are derived from the built pictures' own bounds rather than from fixed
// pixel values. Aspect factors are set in global before a builder is called, because the built
// group takes them over at that moment.
class FuncShapes : public FuncWorld {};

// Maps the object's own origin through all its parent groups, so rotation, scale and position of
// each of them count.
Point stageCentre(const lk::DisplayObject& o) {
    double x, y;
    o.localToStage(0, 0, x, y);
    return {x, y};
}

// --- c_shape ---------------------------------------------------------------------

TEST_F(FuncShapes, ShapeTintsOnlyItsUpperPictureAndLoadsItsName) {
    global.dxScale = 1;
    global.dyScale = 0.8;
    auto plain = func.c_shape("heart");
    EXPECT_EQ(plain->name, "heart");
    EXPECT_EQ(plain->obj1->fileImage, "image/shape/heart1.png");
    EXPECT_EQ(plain->obj2->fileImage, "image/shape/heart2.png");
    // Without a colour option the upper picture takes the shape's own default colour; the lower
    // one stays white, which leaves its image untinted.
    EXPECT_EQ(plain->obj2->tint, rgb255(156, 2, 64));
    EXPECT_EQ(plain->obj1->tint, (Rgb{1, 1, 1, 1}));
    EXPECT_DOUBLE_EQ(plain->xScale, 1);
    EXPECT_DOUBLE_EQ(plain->yScale, 0.8);
    EXPECT_EQ(plain->child(1), plain->obj2) << "obj2 above obj1";
    // Building a shape also loads its spoken name. The explicit std::string selects the text key,
    // as opposed to the whole-number keys used for number sounds.
    ASSERT_TRUE(global.audio.get(std::string("heart")));
    EXPECT_EQ(global.audio.get(std::string("heart"))->file(), "audio/common/shape/heart.mp3");

    auto tinted =
        func.c_shape("star", {.color = Rgb{0.1, 0.2, 0.3, 1}, .xScale = 2, .yScale = 0.5});
    EXPECT_EQ(tinted->obj2->tint, (Rgb{0.1, 0.2, 0.3, 1}));
    EXPECT_EQ(tinted->obj1->tint, (Rgb{1, 1, 1, 1}));
    EXPECT_DOUBLE_EQ(tinted->xScale, 2);
    // The requested 0.5 is multiplied by the aspect factor 0.8, while xs and ys below keep the
    // requested values without it.
    EXPECT_DOUBLE_EQ(tinted->yScale, 0.4);
    EXPECT_EQ(tinted->xs, 2);
    EXPECT_EQ(tinted->ys, 0.5);
}

// --- c_drawShape -------------------------------------------------------------------

// The shape's box as built, before the shape moves (its own scale 0.8).
lk::Bounds boxOf(const lumeko::DrawShapeGroup& g, double dx, double dy) {
    // The builder places the points around the shape first and shifts the shape afterwards, so the
    // shift (dx, dy) is taken off again to get the box the points were computed from.
    lk::Bounds b = g.obj->contentBounds();
    return {b.xMin - dx, b.yMin - dy, b.xMax - dx, b.yMax - dy};
}

TEST_F(FuncShapes, DrawCircleHasSixPointsOnTheArmsPath) {
    auto g = func.c_drawShape("circle", {.x = 100, .y = 50});
    EXPECT_EQ(g->type, 2);
    ASSERT_EQ(g->len, 6);
    ASSERT_TRUE(g->gl && g->c1 && g->c2);
    EXPECT_NEAR(g->obj->x, 110, 1e-9) << "the shape moved 10 to the right";
    EXPECT_EQ(g->obj->y, 50);
    EXPECT_NEAR(g->gl->rotation, 360, 1e-9);
    EXPECT_DOUBLE_EQ(g->gl->alpha, 0.01);
    const lk::Bounds box = boxOf(*g, 10, 0);
    const double cx = box.centerX(), cy = box.centerY();
    EXPECT_NEAR(g->gl->x, cx, 1e-9);
    // The points stand on a circle 20 outside the shape's edge.
    const double r = box.width() / 2 + 20;
    // The first point lies on the left; the next ones go clockwise (up first).
    EXPECT_NEAR(g->arr[0]->x, cx - r, 1e-6);
    EXPECT_NEAR(g->arr[0]->y, cy, 1e-6);
    // y grows downwards, so a smaller y means higher up.
    EXPECT_LT(g->arr[1]->y, cy);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(std::hypot(g->arr[i]->x - cx, g->arr[i]->y - cy), r, 1e-6);
        // Ids count from 1 while arr counts from 0.
        EXPECT_EQ(*g->arr[i]->field<int>("id"), i + 1);
        EXPECT_EQ(g->arr[i]->fileImage, "image/play/point1.png");
    }
    // Turning the arm by a further 60 degrees moves its free end onto the next point.
    for (int i = 0; i < 6; ++i) {
        // The arm rests at 360 degrees on the first point. At i 0 it stands at 420 and must reach
        // arr[1]; at i 5 it has made a full turn to 720 and is back on arr[0], hence the modulo.
        g->gl->rotation = 360 + 60.0 * (i + 1);
        const Point p = stageCentre(*g->c2);
        const auto& next = g->arr[std::size_t((i + 1) % 6)];
        // A stage position is compared with a position inside the group, which works only while
        // the group sits at the origin with scale 1.
        EXPECT_NEAR(p.x, next->x, 1e-6) << i;
        EXPECT_NEAR(p.y, next->y, 1e-6) << i;
    }
    // Stacking: the arm, the points, the shape, the pencil.
    EXPECT_EQ(g->child(0), g->gl);
    // The arm is child 0 and the six points are children 1 to 6, so these indices shift with the
    // number of points.
    EXPECT_EQ(g->child(7), g->obj);
    EXPECT_EQ(g->child(8), g->cove);
    // The pure rule gives the same points.
    const auto rule = lumeko::funcrules::circlePoints(box);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(rule[i].x, g->arr[i]->x, 1e-6);
        EXPECT_NEAR(rule[i].y, g->arr[i]->y, 1e-6);
    }
}

TEST_F(FuncShapes, DrawTriangleAndFourCornerShapesStandOutsideTheirBox) {
    struct Case {
        std::string name;
        int len;
        double moveUp;
    };
    for (const Case& c : {Case{"triangle", 3, 0}, Case{"square", 4, 5}, Case{"rectangle", 4, 5}}) {
        auto g = func.c_drawShape(c.name);
        EXPECT_EQ(g->type, 1) << c.name;
        ASSERT_EQ(g->len, c.len) << c.name;
        EXPECT_FALSE(g->gl);
        // The four-corner shapes are moved up by 5 after their points are placed; the triangle
        // stays.
        EXPECT_NEAR(g->obj->y, -c.moveUp, 1e-9) << c.name;
        const lk::Bounds b = boxOf(*g, 0, -c.moveUp);
        std::vector<Point> want;
        // The expected points start at the lower left and go clockwise. The triangle's top point
        // stands 28 above the box, the corners of all three shapes 20 outside it.
        if (c.name == "triangle") {
            want = {
                {b.xMin - 20, b.yMax + 20}, {b.centerX(), b.yMin - 28}, {b.xMax + 20, b.yMax + 20}};
        } else {
            want = {{b.xMin - 20, b.yMax + 20},
                    {b.xMin - 20, b.yMin - 20},
                    {b.xMax + 20, b.yMin - 20},
                    {b.xMax + 20, b.yMax + 20}};
        }
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(g->arr[i]->x, want[i].x, 1e-9) << c.name << " point " << i + 1;
            EXPECT_NEAR(g->arr[i]->y, want[i].y, 1e-9) << c.name << " point " << i + 1;
        }
    }
}

TEST_F(FuncShapes, DrawShapeIsGreyUnderARandomColourAndRestsThePencilOnPointOne) {
    global.dxScale = 0.9;
    global.dyScale = 1;
    auto g = func.c_drawShape("square", {.x = 40, .y = 30});
    EXPECT_EQ(g->obj->obj1->tint, rgb255(220, 220, 220));
    const Rgb c = g->obj->obj2->tint;
    for (double v : {c.r, c.g, c.b}) {
        // Each channel is a multiple of 10 from 10 to 250 on the 255 scale: a channel of 100 / 255
        // gives k = 10. Black and full white are therefore impossible.
        const double k = v * 255 / 10;
        EXPECT_NEAR(k, std::round(k), 1e-9);
        EXPECT_GE(k, 1 - 1e-9);
        EXPECT_LE(k, 25 + 1e-9);
    }
    EXPECT_EQ(g->obj->xScale, 0.8) << "own scale, without the aspect factors";
    EXPECT_EQ(g->xScale, 0.9);
    EXPECT_EQ(g->yScale, 1);
    EXPECT_EQ(g->obj->xs, 0.8);

    // The pencil's lower-left corner: 8 points left of and 4 below point 1.
    const lk::Bounds pb = g->cove->contentBounds();
    // contentBounds includes the group's scale, so distances inside the group are multiplied by
    // it: at 0.9 the 8 points to the left become 7.2.
    const double sx = g->xScale, sy = g->yScale;
    EXPECT_NEAR(pb.xMin, (g->arr[0]->x - 8) * sx, 1e-6);
    EXPECT_NEAR(pb.yMax, (g->arr[0]->y + 4) * sy, 1e-6);
    // xlen and ylen lead from a point to the pencil's centre. For a pencil 60 wide and 60 high
    // inside the group they would be 30 - 8 = 22 and 4 - 30 = -26.
    EXPECT_NEAR(g->xlen, pb.width() / sx / 2 - 8, 1e-6);
    EXPECT_NEAR(g->ylen, 4 - pb.height() / sy / 2, 1e-6);
    // pencilPlace takes the index into arr, counted from 0, so 2 means the third point.
    const Point p2 = g->pencilPlace(2);
    EXPECT_NEAR(p2.x, g->arr[2]->x + g->xlen, 1e-9);
    // Its tip: 5 points in from the picture's left edge, 10 up from its bottom.
    const auto& pic = g->cove->pic;
    // Pictures are placed by their centre, so half the width is taken off to find the left edge.
    EXPECT_NEAR(g->cove->c->x - (pic->x - pic->width() / 2), 5, 1e-9);
    EXPECT_NEAR((pic->y + pic->height() / 2) - g->cove->c->y, 10, 1e-9);
    EXPECT_DOUBLE_EQ(g->cove->c->alpha, 0.01);

    g->hidepoint();
    for (auto& p : g->arr) EXPECT_EQ(p->alpha, 0);
    g->showpoint();
    for (auto& p : g->arr) EXPECT_EQ(p->alpha, 1);
}

// --- c_color and c_maskmau ---------------------------------------------------------

TEST_F(FuncShapes, ColourSplatIsOneThreeOrFiveUnderItsOverlay) {
    std::set<int> kinds;
    for (int i = 0; i < 40; ++i) {
        auto g = func.c_color(Rgb{1, 0.5, 0, 1});
        kinds.insert(g->extInd);
        EXPECT_EQ(*g->obj1->field<int>("extInd"), g->extInd);
        EXPECT_EQ(g->obj1->fileImage, "image/color/color" + std::to_string(g->extInd) + ".png");
        // Splat and overlay files come in pairs, 1 with 2, 3 with 4 and 5 with 6, which is why
        // extInd is odd.
        EXPECT_EQ(g->obj2->fileImage, "image/color/color" + std::to_string(g->extInd + 1) + ".png");
        EXPECT_EQ(g->obj1->tint, (Rgb{1, 0.5, 0, 1}));
        EXPECT_EQ(g->obj2->tint, (Rgb{1, 1, 1, 1}));
    }
    // Equality of the sets shows both that each kind turns up within 40 draws and that no other
    // number does.
    EXPECT_EQ(kinds, (std::set<int>{1, 3, 5}));
    auto white = func.c_color();
    EXPECT_EQ(white->obj1->tint, (Rgb{1, 1, 1, 1}));
    white->setColor(Rgb{0, 0, 1, 1});
    EXPECT_EQ(white->obj1->tint, (Rgb{0, 0, 1, 1}));
    // An empty colour leaves the tint as it was; it does not reset it to white.
    white->setColor(std::nullopt);
    EXPECT_EQ(white->obj1->tint, (Rgb{0, 0, 1, 1}));
}

TEST_F(FuncShapes, PuzzleQuarterClampsKAndPlacesItsHitSquare) {
    struct Case {
        std::optional<int> k;
        int quarter;
        double dx, dy;
    };
    // Quarters run clockwise from the upper left. The offset 56.5 is half the hit square's side of
    // 113, so the square has one corner on the centre of obj1. A k below 1 becomes 1, one above 4
    // becomes 4, and no k means 1.
    const Case cases[] = {{std::nullopt, 1, -56.5, -56.5},
                          {1, 1, -56.5, -56.5},
                          {2, 2, 56.5, -56.5},
                          {3, 3, 56.5, 56.5},
                          {4, 4, -56.5, 56.5},
                          {7, 4, -56.5, 56.5},
                          {0, 1, -56.5, -56.5}};
    for (const Case& c : cases) {
        EXPECT_EQ(lumeko::funcrules::maskmauQuarter(c.k), c.quarter);
        auto g = func.c_maskmau(c.k);
        EXPECT_EQ(g->k, c.quarter);
        EXPECT_EQ(g->obj1->fileImage, "image/play/ghep" + std::to_string(c.quarter) + ".png");
        EXPECT_NEAR(g->obj2->x - g->obj1->x, c.dx, 1e-9);
        EXPECT_NEAR(g->obj2->y - g->obj1->y, c.dy, 1e-9);
        EXPECT_EQ(g->obj2->width(), 113);
        EXPECT_EQ(g->obj2->height(), 113);
        EXPECT_DOUBLE_EQ(g->obj2->alpha, 0.01);
        // Invisible, yet it takes touches.
        root->insert(g);
        // Moving the group away from the origin makes stage and group positions differ, so the hit
        // test is shown to work in stage coordinates.
        g->x = 400;
        g->y = 240;
        const Point hit = stageCentre(*g->obj2);
        EXPECT_TRUE(g->obj2->hitTest(hit.x, hit.y));
        g->setColor(Rgb{0.5, 0.5, 0.5, 1});
        EXPECT_EQ(g->obj1->tint, (Rgb{0.5, 0.5, 0.5, 1}));
        g->removeSelf();
    }
}

}  // namespace
