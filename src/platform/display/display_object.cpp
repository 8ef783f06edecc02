/*
 * Keeps a tree of drawable objects and answers where each one lies, whether it shows and whether a
 * touch hits it. Groups own their children through shared pointers, while a child holds a plain
 * back pointer that insertion, detaching, removal and the group's destructor keep in step.
 * Positions are not cached: matrices and boxes are worked out from the current fields on each
 * call, walking up for stage coordinates and down for bounds. Removal unlinks an object first and
 * then runs the global hooks, with a flag that stops them running twice.
 */
#include "platform/display/display_object.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/display/mask.hpp"
#include "platform/system/errors.hpp"
#include "platform/system/log.hpp"

namespace lk {

namespace {

// Raised and lowered without a lock, so objects must not be created or destroyed on two threads at
// once.
long gLive = 0;

struct HookEntry {
    int id;
    DisplayObject::RemovalHook fn;
};

std::vector<HookEntry>& hooks() {
    static std::vector<HookEntry> h;
    return h;
}
// Ids are not reused, so a stale id cannot remove someone else's hook.
int gNextHookId = 1;

}  // namespace

// Maps x to a*x + c*y + tx and y to b*x + d*y + ty, and solves that backwards. A scale of 2 with
// tx 10 gives a = 0.5 and tx = -5. A collapsed matrix, such as one with a zero scale, yields false
// and an identity. out must not be this same matrix, since its fields are written while ours are
// still read.
bool Affine::inverse(Affine& out) const {
    const double det = a * d - b * c;
    if (std::abs(det) < 1e-12) {
        out = Affine{};
        return false;
    }
    const double id = 1.0 / det;
    out.a = d * id;
    out.b = -b * id;
    out.c = -c * id;
    out.d = a * id;
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
}

// An empty box adds nothing to the union, not even its position.
Bounds unite(const Bounds& a, const Bounds& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return {std::min(a.xMin, b.xMin), std::min(a.yMin, b.yMin), std::max(a.xMax, b.xMax),
            std::max(a.yMax, b.yMax)};
}

// Upright box around the four moved corners. All four are needed because a turn or a negative
// scale changes which corner is outermost: a 100 by 50 box turned by 90 degrees comes out 50 by
// 100.
Bounds transformRect(const Affine& m, double x0, double y0, double x1, double y1) {
    double px[4], py[4];
    m.apply(x0, y0, px[0], py[0]);
    m.apply(x1, y0, px[1], py[1]);
    m.apply(x1, y1, px[2], py[2]);
    m.apply(x0, y1, px[3], py[3]);
    Bounds b{px[0], py[0], px[0], py[0]};
    for (int i = 1; i < 4; ++i) {
        b.xMin = std::min(b.xMin, px[i]);
        b.yMin = std::min(b.yMin, py[i]);
        b.xMax = std::max(b.xMax, px[i]);
        b.yMax = std::max(b.yMax, py[i]);
    }
    return b;
}

// --- DisplayObject ---------------------------------------------------------------

DisplayObject::DisplayObject() {
    ++gLive;
}
DisplayObject::~DisplayObject() {
    --gLive;
}
long DisplayObject::liveCount() {
    return gLive;
}

double DisplayObject::getProp(Prop p) const {
    switch (p) {
        case Prop::X:
            return x;
        case Prop::Y:
            return y;
        case Prop::XScale:
            return xScale;
        case Prop::YScale:
            return yScale;
        case Prop::Rotation:
            return rotation;
        case Prop::Alpha:
            return alpha;
        case Prop::Width:
            // Size is computed rather than stored; for a group this measures all its children.
            return width();
        case Prop::Height:
            return height();
        case Prop::MaskX:
            return maskX;
        case Prop::MaskY:
            return maskY;
        case Prop::MaskScaleX:
            return maskScaleX;
        case Prop::MaskScaleY:
            return maskScaleY;
    }
    return 0;
}

void DisplayObject::setProp(Prop p, double v) {
    switch (p) {
        case Prop::X:
            x = v;
            break;
        case Prop::Y:
            y = v;
            break;
        case Prop::XScale:
            xScale = v;
            break;
        case Prop::YScale:
            yScale = v;
            break;
        case Prop::Rotation:
            rotation = v;
            break;
        // Tweens overshoot (back, elastic); alpha stays a fraction.
        case Prop::Alpha:
            alpha = std::clamp(v, 0.0, 1.0);
            break;
        case Prop::Width:
            // setSize takes both sides, so the side not being set is passed with its current
            // value.
            setSize(v, height());
            break;
        case Prop::Height:
            setSize(width(), v);
            break;
        case Prop::MaskX:
            maskX = v;
            break;
        case Prop::MaskY:
            maskY = v;
            break;
        case Prop::MaskScaleX:
            maskScaleX = v;
            break;
        case Prop::MaskScaleY:
            maskScaleY = v;
            break;
    }
}

int DisplayObject::addGlobalRemovalHook(RemovalHook hook) {
    const int id = gNextHookId++;
    hooks().push_back({id, std::move(hook)});
    return id;
}

void DisplayObject::removeGlobalRemovalHook(int id) {
    auto& h = hooks();
    h.erase(std::remove_if(h.begin(), h.end(), [id](const HookEntry& e) { return e.id == id; }),
            h.end());
}

void DisplayObject::removeSelf() {
    if (parent_) {
        // This may drop the last reference, so nothing after it may touch the object.
        parent_->remove(*this);
        return;
    }
    if (!removed_) onRemoved();
}

void DisplayObject::onRemoved() {
    // Set before the hooks run, so a hook that calls removeSelf() on this object does not start
    // them again.
    removed_ = true;
    // Copy: a hook may add or remove hooks.
    const auto list = hooks();
    for (const auto& h : list) {
        Errors::guard([&] { h.fn(*this); });
    }
}

// Scaling comes first, then the turn in degrees, then the move. With scale 1 and rotation 90,
// local (1, 0) lands at (x, y + 1).
Affine DisplayObject::localMatrix() const {
    const double rad = rotation * std::numbers::pi / 180.0;
    const double cs = std::cos(rad), sn = std::sin(rad);
    // translate * rotate * scale
    return {cs * xScale, sn * xScale, -sn * yScale, cs * yScale, x, y};
}

Affine DisplayObject::worldMatrix() const {
    Affine m = localMatrix();
    for (const Group* p = parent_; p; p = p->parent_) {
        double ox = 0, oy = 0;
        p->childOffset(ox, oy);
        // The parent's child offset belongs to the parent's local frame, so it sits between the
        // two matrices. Swapping the factors would turn or scale the offset wrongly.
        m = p->localMatrix() * Affine::translate(ox, oy) * m;
    }
    return m;
}

Bounds DisplayObject::contentBounds() const {
    if (!parent_) return boundsUnder(localMatrix());
    double ox = 0, oy = 0;
    parent_->childOffset(ox, oy);
    // The whole matrix is applied to the local corners in one go. Boxing at each level and turning
    // that box again would make the result too large.
    return boundsUnder(parent_->worldMatrix() * Affine::translate(ox, oy) * localMatrix());
}

Bounds DisplayObject::boundsUnder(const Affine& m) const {
    const double w = width(), h = height();
    if (w <= 0 && h <= 0) return {};
    const double l = localLeft(), t = localTop();
    return transformRect(m, l, t, l + w, t + h);
}

void DisplayObject::localToStage(double lx, double ly, double& sx, double& sy) const {
    worldMatrix().apply(lx, ly, sx, sy);
}

void DisplayObject::stageToLocal(double sx, double sy, double& lx, double& ly) const {
    Affine inv;
    if (!worldMatrix().inverse(inv)) {
        // NaN marks a point with no local position, as under a zero scale. Callers must test for
        // it before using the result.
        lx = ly = std::nan("");
        return;
    }
    inv.apply(sx, sy, lx, ly);
}

// Alphas multiply up the tree: 0.5 inside a group at 0.5 gives 0.25, and one zero hides everything
// below it.
double DisplayObject::worldAlpha() const {
    double a = alpha;
    for (const Group* p = parent_; p; p = p->parent_) a *= p->alpha;
    return a;
}

bool DisplayObject::worldVisible() const {
    if (!isVisible) return false;
    for (const Group* p = parent_; p; p = p->parent_) {
        if (!p->isVisible) return false;
    }
    return true;
}

bool DisplayObject::takesTouches() const {
    if (isHitTestable) return true;
    return worldVisible() && worldAlpha() > 0;
}

bool DisplayObject::containsLocal(double lx, double ly) const {
    const double l = localLeft(), t = localTop();
    return lx >= l && lx <= l + width() && ly >= t && ly <= t + height();
}

bool DisplayObject::maskAllows(double lx, double ly) const {
    if (!mask) return true;
    // A mask scaled to nothing lets no point through, and the divisions below need a non-zero
    // scale.
    if (maskScaleX == 0 || maskScaleY == 0) return false;
    // Mask pixel under the local point: the mask is centred on the origin
    // moved by maskX/maskY and scaled by maskScale.
    const double mx = (lx - maskX) / maskScaleX + mask->width() / 2.0;
    const double my = (ly - maskY) / maskScaleY + mask->height() / 2.0;
    // With a mask 100 wide, maskX 10 and scale 2, local x 30 falls on column (30 - 10) / 2 + 50 =
    // 60. Rounding down matters left of the mask: -0.5 becomes column -1, where a bare int cast
    // would give column 0.
    return mask->valueAt(int(std::floor(mx)), int(std::floor(my))) > 0;
}

bool DisplayObject::maskAllowsStage(double sx, double sy) const {
    if (!mask) return true;
    double lx, ly;
    stageToLocal(sx, sy, lx, ly);
    return !std::isnan(lx) && maskAllows(lx, ly);
}

bool DisplayObject::inHitCircle(double lx, double ly) const {
    const HitCircle& c = hitCircle;
    // Without a positive radius there is no circle and every point passes; written this way round,
    // a NaN radius counts as none too.
    if (!(c.radius > 0)) return true;
    return std::hypot(lx - c.x, ly - c.y) <= c.radius;
}

void DisplayObject::hitCircleOn(const DisplayObject& part) {
    // The part's box and ours are reckoned in the same frame (the root of the
    // tree they are in), so this holds before the object is on the stage.
    const Bounds b = part.contentBounds();
    if (b.xMax <= b.xMin || b.yMax <= b.yMin) return;
    const double cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
    // The box centre and the middles of its right and bottom edges are brought into our local
    // frame, and the longer distance becomes the radius. Unscaled, a part 100 by 60 gives 50. The
    // circle is a snapshot: moving the part later does not update it.
    double lx, ly, ex, ey, nx, ny;
    stageToLocal(cx, cy, lx, ly);
    stageToLocal(b.xMax, cy, ex, ey);
    stageToLocal(cx, b.yMax, nx, ny);
    if (std::isnan(lx) || std::isnan(ex) || std::isnan(nx)) return;
    // A box stretched to keep the picture's aspect on the screen: the circle
    // reaches its longer half, so no part of what is drawn refuses a touch.
    hitCircle = {std::max(std::hypot(ex - lx, ey - ly), std::hypot(nx - lx, ny - ly)), lx, ly};
}

bool DisplayObject::hitTest(double sx, double sy) const {
    if (!takesTouches()) return false;
    double lx, ly;
    stageToLocal(sx, sy, lx, ly);
    if (std::isnan(lx)) return false;
    return maskAllows(lx, ly) && inHitCircle(lx, ly) && containsLocal(lx, ly);
}

// --- Group -----------------------------------------------------------------------

Group::Group() = default;

Group::~Group() {
    // Children outlive us only if someone else holds them; they must not
    // point back at a dead parent.
    for (auto& c : children_) c->parent_ = nullptr;
}

void Group::insert(DisplayPtr child, int index) {
    if (!child) return;
    // A loop in the tree would make every walk up the parents endless, so this group and all its
    // ancestors are checked.
    for (const Group* g = this; g; g = g->parent_) {
        if (g == child.get()) {
            Log::error("display: refused to insert a group into itself or its own content");
            return;
        }
    }
    if (child->parent_ == this) {
        // Re-inserting moves it (to the top, or to index).
        auto it = std::find(children_.begin(), children_.end(), child);
        if (it != children_.end()) children_.erase(it);
    } else if (child->parent_) {
        // A move between groups uses detach(), which runs no removal hooks.
        child->parent_->detach(*child);
    }
    child->parent_ = this;
    child->removed_ = false;
    // The size is taken after the child left its old place. In A, B, C, inserting A at 1 gives B,
    // A, C; at 2 it goes to the end.
    if (index < 0 || index >= int(children_.size())) {
        children_.push_back(std::move(child));
    } else {
        children_.insert(children_.begin() + index, std::move(child));
    }
}

void Group::detach(DisplayObject& child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const DisplayPtr& p) { return p.get() == &child; });
    if (it == children_.end()) return;
    child.parent_ = nullptr;
    children_.erase(it);
}

void Group::remove(DisplayObject& child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const DisplayPtr& p) { return p.get() == &child; });
    if (it == children_.end()) return;
    DisplayPtr keep = *it;  // alive until the hooks have run
    child.parent_ = nullptr;
    children_.erase(it);
    if (!child.removed_) child.onRemoved();
}

// Reads the last child afresh on each pass, so hooks may change the list meanwhile. Children they
// add are removed as well.
void Group::removeAll() {
    while (!children_.empty()) remove(*children_.back());
}

int Group::indexOf(const DisplayObject& child) const {
    for (int i = 0; i < numChildren(); ++i) {
        if (children_[i].get() == &child) return i;
    }
    return -1;
}

void Group::toFront(DisplayObject& child) {
    const int i = indexOf(child);
    if (i < 0) return;
    DisplayPtr keep = children_[i];
    children_.erase(children_.begin() + i);
    children_.push_back(std::move(keep));
}

void Group::toBack(DisplayObject& child) {
    const int i = indexOf(child);
    if (i < 0) return;
    DisplayPtr keep = children_[i];
    children_.erase(children_.begin() + i);
    children_.insert(children_.begin(), std::move(keep));
}

namespace {
Bounds childrenBox(const std::vector<DisplayPtr>& children, const Affine& m) {
    Bounds b;
    for (const auto& c : children) b = unite(b, c->boundsUnder(m * c->localMatrix()));
    return b;
}
// Used for centring by childOffset(), with unturnedMatrix() in place of localMatrix(), so its
// centre may differ from that of childrenBox().
Bounds layoutBox(const std::vector<DisplayPtr>& children, const Affine& m) {
    Bounds b;
    for (const auto& c : children) b = unite(b, c->layoutBoundsUnder(m * c->unturnedMatrix()));
    return b;
}
}  // namespace

// Measured in the group's own frame, so its own scale is not included. The child offset is left
// out because a shift does not change the size.
double Group::width() const {
    return childrenBox(children_, Affine{}).width();
}
double Group::height() const {
    return childrenBox(children_, Affine{}).height();
}

// Shift that brings the centre of the children's layout box to the group's origin: a box from 0 to
// 100 across gives ox = -50. Without anchorChildren the children keep their coordinates.
void Group::childOffset(double& ox, double& oy) const {
    ox = oy = 0;
    if (!anchorChildren || children_.empty()) return;
    const Bounds b = layoutBox(children_, Affine{});
    if (b.isEmpty()) return;
    ox = -b.centerX();
    oy = -b.centerY();
}

Bounds Group::boundsUnder(const Affine& m) const {
    double ox, oy;
    childOffset(ox, oy);
    return childrenBox(children_, m * Affine::translate(ox, oy));
}

Bounds Group::layoutBoundsUnder(const Affine& m) const {
    double ox, oy;
    childOffset(ox, oy);
    return layoutBox(children_, m * Affine::translate(ox, oy));
}

// Tests shapes only: the children's masks, hit circles and visibility are not asked, and a gap
// between children does not count as inside.
bool Group::containsLocal(double lx, double ly) const {
    double ox, oy;
    childOffset(ox, oy);
    for (const auto& c : children_) {
        Affine inv;
        // A child scaled to zero has no inverse and cannot be hit.
        if (!c->localMatrix().inverse(inv)) continue;
        double cx, cy;
        inv.apply(lx - ox, ly - oy, cx, cy);
        if (c->containsLocal(cx, cy)) return true;
    }
    return false;
}

bool Group::hitTest(double sx, double sy) const {
    double lx, ly;
    stageToLocal(sx, sy, lx, ly);
    if (std::isnan(lx) || !maskAllows(lx, ly) || !inHitCircle(lx, ly)) return false;
    // An invisible but hit-testable group takes touches on its children's shapes.
    if (isHitTestable && !(worldVisible() && worldAlpha() > 0)) return containsLocal(lx, ly);
    // A hidden group that is not hit-testable stops here, even if a child of it is hit-testable.
    if (!takesTouches()) return false;
    // Later children lie on top, so they are asked first, each doing its own full test in stage
    // coordinates.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if ((*it)->hitTest(sx, sy)) return true;
    }
    return false;
}

void Group::onRemoved() {
    // Children first, so a hook on the group sees them already gone.
    const auto kids = children_;
    // The copied list keeps the children alive and the loop valid if a hook changes children_.
    // This loop does not unlink them: they keep their parent_.
    for (const auto& c : kids) {
        if (!c->removed_) c->onRemoved();
    }
    DisplayObject::onRemoved();
}

}  // namespace lk
