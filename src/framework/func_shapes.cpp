// Shape and colour builders of `func`: shapes, drawing shapes, colour
// splats and puzzle quarters.
#include "framework/func_internal.hpp"
#include "platform/system/log.hpp"

namespace lumeko {

using funcdetail::centreChildren;
using funcdetail::tintOf;

ShapePtr Func::c_shape(const std::string& name, ShapeOptions options) {
    auto g = std::make_shared<ShapeGroup>();
    g->name = name;
    g->color = tintOf(options.color.value_or(rgb255(156, 2, 64)));
    g->xs = options.xScale;
    g->ys = options.yScale;
    g->obj1 = picture("shape/" + name + "1.png");
    g->obj2 = picture("shape/" + name + "2.png");
    g->obj2->tint = g->color;
    g->insert(g->obj1);
    g->insert(g->obj2);
    centreChildren(*g);
    g->xScale = global_.dxScale * g->xs;
    g->yScale = global_.dyScale * g->ys;
    loadSoundInto(name, "shape/" + name);
    return g;
}

void DrawShapeGroup::showpoint() {
    for (auto& p : arr) p->alpha = 1;
}

void DrawShapeGroup::hidepoint() {
    for (auto& p : arr) p->alpha = 0;
}

Point DrawShapeGroup::pencilPlace(std::size_t i) const {
    if (i >= arr.size()) return {};
    return {arr[i]->x + xlen, arr[i]->y + ylen};
}

DrawShapePtr Func::c_drawShape(const std::string& name, DrawShapeOptions options) {
    auto g = std::make_shared<DrawShapeGroup>();
    Random& rnd = global_.random;
    const Rgb color =
        rgb255(10.0 * rnd.range(1, 25), 10.0 * rnd.range(1, 25), 10.0 * rnd.range(1, 25));
    g->obj = c_shape(name, {.color = color, .xScale = 0.8, .yScale = 0.8});
    g->obj->xScale = g->obj->yScale = 0.8;
    g->obj->x = options.x;
    g->obj->y = options.y;
    g->obj->obj1->tint = rgb255(220, 220, 220);

    // The shape's box in the group's own coordinates (the group stands at the
    // origin, unscaled, while it is built).
    const lk::Bounds box = g->obj->contentBounds();
    std::vector<Point> points;
    if (name == "circle") {
        g->type = 2;
        const double cx = box.centerX(), cy = box.centerY();
        const double endX = box.xMin - 10;
        // The arm is drawn from the centre to the left, then anchored at the
        // right edge of its extent (the centre dot's radius right of the
        // centre) and placed on the centre, so it turns about the centre.
        const lk::Color red{1, 0, 0, 1};
        auto gl = std::make_shared<lk::Group>();
        auto line = lk::Line::create({{cx, cy}, {endX, cy}}, 6, red);
        auto c1 = lk::Circle::create(cx, cy, 10);
        c1->setFillColor(rgb255(255, 0, 25));
        auto c2 = lk::Circle::create(endX, cy, 10);
        c2->setFillColor(rgb255(15, 230, 25));
        gl->insert(line);
        gl->insert(c1);
        gl->insert(c2);
        const double ax = cx + 10, ay = cy;
        line->setPoints({{cx - ax, cy - ay}, {endX - ax, cy - ay}});
        c1->x -= ax, c1->y -= ay;
        c2->x -= ax, c2->y -= ay;
        gl->x = cx;
        gl->y = cy;
        g->gl = gl;
        g->c1 = c1;
        g->c2 = c2;
        g->insert(gl);
        for (int i = 0; i < 6; ++i) {
            gl->rotation = 60.0 * i;
            double sx, sy;
            c2->localToStage(0, 0, sx, sy);
            points.push_back({sx, sy});
        }
        gl->rotation = 360;
        gl->alpha = 0.01;
    } else if (name == "triangle") {
        points = funcrules::trianglePoints(box);
    } else {
        points = funcrules::fourCornerPoints(box);
    }

    for (std::size_t i = 0; i < points.size(); ++i) {
        auto p = picture("play/point1.png");
        p->x = points[i].x;
        p->y = points[i].y;
        p->setField<int>("id", int(i) + 1);
        g->arr.push_back(p);
        g->insert(p);
    }
    g->len = int(g->arr.size());
    g->insert(g->obj);
    if (g->type == 2) {
        g->obj->x += 10;
    } else if (name != "triangle") {
        g->obj->y -= 5;
    }

    // The pencil: its tip 5 points in from the picture's left edge and 10 up
    // from its bottom edge.
    auto cove = std::make_shared<PencilGroup>();
    cove->pic = picture("play/cove.png");
    const double w = cove->pic->width(), h = cove->pic->height();
    cove->c = lk::Circle::create(-w / 2 + 5, h / 2 - 10, 10);
    cove->c->setFillColor({1, 0, 0, 1});
    cove->c->alpha = 0.01;
    cove->insert(cove->pic);
    cove->insert(cove->c);
    centreChildren(*cove);
    const lk::Bounds cb = cove->contentBounds();
    g->xlen = cb.width() / 2 - 8;
    g->ylen = 4 - cb.height() / 2;
    g->cove = cove;
    if (!g->arr.empty()) {
        const Point p = g->pencilPlace(0);
        cove->x = p.x;
        cove->y = p.y;
    }
    g->insert(cove);

    g->xScale = global_.dxScale;
    g->yScale = global_.dyScale;
    return g;
}

void ColorGroup::setColor(std::optional<Rgb> color) {
    if (color && obj1) obj1->tint = tintOf(*color);
}

ColorPtr Func::c_color(std::optional<Rgb> color) {
    auto g = std::make_shared<ColorGroup>();
    static const int kinds[3] = {1, 3, 5};
    g->extInd = kinds[global_.random.range(0, 2)];
    g->obj1 = picture("color/color" + std::to_string(g->extInd) + ".png");
    g->obj1->tint = tintOf(color.value_or(Rgb{1, 1, 1, 1}));
    g->obj1->setField<int>("extInd", g->extInd);
    g->obj2 = picture("color/color" + std::to_string(g->extInd + 1) + ".png");
    g->insert(g->obj1);
    g->insert(g->obj2);
    centreChildren(*g);
    return g;
}

void MaskMauGroup::setColor(std::optional<Rgb> color) {
    if (color && obj1) obj1->tint = tintOf(*color);
}

MaskMauPtr Func::c_maskmau(std::optional<int> k) {
    auto g = std::make_shared<MaskMauGroup>();
    g->k = funcrules::maskmauQuarter(k);
    g->obj1 = picture("play/ghep" + std::to_string(g->k) + ".png");
    const Point off = funcrules::maskmauHitOffset(g->k);
    g->obj2 = lk::Rect::create(off.x, off.y, 113, 113);
    g->obj2->alpha = 0.01;  // invisible, yet it takes touches
    // Not re-centred: the picture stays on the group's origin, so the four
    // quarters of a puzzle laid on one spot line up whatever their pictures.
    g->insert(g->obj1);
    g->insert(g->obj2);
    return g;
}

}  // namespace lumeko
