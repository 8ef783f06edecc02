#pragma once
// The display list's base object. Parents own their children (shared_ptr);
// everything else (tweens, timers, callbacks, focus lists) holds a DisplayRef
// (weak_ptr) and checks it, so a removed object is never touched.
//
// Objects are plain data: nothing here talks to the renderer. The backend
// walks the tree and draws each kind (see backend/backend.hpp).
//
// Coordinates: a child's transform is relative to its parent: translate to
// (x, y), rotate by `rotation` degrees (clockwise on screen, y grows down),
// scale by (xScale, yScale). An object's own content is a width x height box
// placed so that the anchor point (anchorX, anchorY in 0..1 of the box) sits
// on the origin.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace lk {

class DisplayObject;
class Group;
class Mask;
using DisplayPtr = std::shared_ptr<DisplayObject>;
using DisplayRef = std::weak_ptr<DisplayObject>;
using GroupPtr = std::shared_ptr<Group>;

struct Color {
    double r = 1, g = 1, b = 1, a = 1;  // components 0..1
    bool operator==(const Color&) const = default;
};

// Axis-aligned box in stage points.
struct Bounds {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    double width() const { return xMax - xMin; }
    double height() const { return yMax - yMin; }
    double centerX() const { return (xMin + xMax) / 2; }
    double centerY() const { return (yMin + yMax) / 2; }
    bool contains(double px, double py) const {
        return px >= xMin && px <= xMax && py >= yMin && py <= yMax;
    }
    bool isEmpty() const { return xMax <= xMin && yMax <= yMin; }
};

// A 2D affine transform: (x, y) -> (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    // this * o: apply o first, then this.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    void apply(double x, double y, double& ox, double& oy) const {
        ox = a * x + c * y + tx;
        oy = b * x + d * y + ty;
    }
    // False (and identity left in out) when the transform collapses (a zero scale).
    bool inverse(Affine& out) const;
};

// Properties a tween can drive. Custom lets a tween drive any numeric field
// through a getter/setter pair (see motion/).
enum class Prop {
    X,
    Y,
    XScale,
    YScale,
    Rotation,
    Alpha,
    Width,
    Height,
    MaskX,
    MaskY,
    MaskScaleX,
    MaskScaleY
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
  public:
    DisplayObject();
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    // Transform, relative to the parent. Position is the anchor point.
    double x = 0, y = 0;
    double xScale = 1, yScale = 1;  // negative flips
    double rotation = 0;            // degrees, clockwise on screen
    double alpha = 1;               // 0 takes no touches
    bool isVisible = true;
    double anchorX = 0.5, anchorY = 0.5;
    // When true the object takes touches even while invisible or at alpha 0.
    bool isHitTestable = false;
    // Multiplies the colours of the object's own drawing (a picture's pixels,
    // a shape's fill and stroke, a text's colour); components 0..1. Not
    // inherited by a group's children.
    Color tint;

    // Mask: a picture whose white shows and black hides the object (for a
    // group: its whole content). It is centred on the object's origin, moved by
    // maskX/maskY and scaled by maskScaleX/maskScaleY, in the object's local
    // space (so it follows the object's own transform). Outside the picture
    // everything is hidden. See display/mask.hpp.
    std::shared_ptr<const Mask> mask;
    double maskX = 0, maskY = 0, maskScaleX = 1, maskScaleY = 1;
    void setMask(std::shared_ptr<const Mask> m) { mask = std::move(m); }

    // A round hit area, for a thing drawn round in a square box: with a radius
    // above 0, only points within that distance of (x, y) in the object's local
    // space take touches (besides its shape and mask). For a group, on top of
    // its children's hits.
    struct HitCircle {
        double radius = 0;
        double x = 0, y = 0;
    };
    HitCircle hitCircle;
    // Sets hitCircle to the circle round `part`'s box as it stands now: `part`
    // is the round picture in this object's content (or the object itself).
    void hitCircleOn(const DisplayObject& part);

    double getProp(Prop p) const;
    virtual void setProp(Prop p, double v);

    // Hierarchy. parent() is non-owning and null once removed.
    Group* parent() const { return parent_; }
    // Detaches the object from its parent, cancels its tweens and touch
    // listeners (through the removal hooks) and marks it removed. Safe to call
    // twice, and on an object that has no parent (it is still marked removed
    // and the hooks run once).
    void removeSelf();
    bool isRemoved() const { return removed_; }
    // Called once when the object (or an ancestor) is removed. The motion and
    // input modules register here to drop what they hold for the object.
    // Hooks run children first, then the object itself.
    using RemovalHook = std::function<void(DisplayObject&)>;
    // Returns an id for removeGlobalRemovalHook.
    static int addGlobalRemovalHook(RemovalHook hook);
    static void removeGlobalRemovalHook(int id);

    // Size of the object's own content before scaling (0 for an empty group).
    virtual double width() const { return width_; }
    virtual double height() const { return height_; }
    virtual void setSize(double w, double h) {
        width_ = w;
        height_ = h;
    }

    // Transform from the object's local space to its parent's / to the stage
    // (the root of the tree it is in).
    Affine localMatrix() const;
    Affine worldMatrix() const;

    // Box of the object's content in stage space (after every ancestor's
    // transform). Empty bounds are all zero.
    Bounds contentBounds() const;
    // Box of the content under a given local-to-target transform (the engine
    // of contentBounds; groups union their children).
    virtual Bounds boundsUnder(const Affine& toTarget) const;
    // The box a group anchored on its children centres on: the content as
    // laid out, every object in it unturned. A turning part (blades, a wheel,
    // a shake) then never moves the group, nor the things beside it.
    virtual Bounds layoutBoundsUnder(const Affine& toTarget) const { return boundsUnder(toTarget); }
    // localMatrix without the rotation.
    Affine unturnedMatrix() const { return {xScale, 0, 0, yScale, x, y}; }
    // Stage point -> local point and back.
    void localToStage(double lx, double ly, double& sx, double& sy) const;
    void stageToLocal(double sx, double sy, double& lx, double& ly) const;

    // True when the stage point lies on the object and it takes touches: it
    // and its ancestors are visible and not fully transparent, unless the
    // object is isHitTestable. Rotation and scale are respected; for a group,
    // any of its children's hit counts. A mask clips hits to its picture.
    virtual bool hitTest(double sx, double sy) const;
    // The geometric part alone: the point lies on the object's own shape.
    virtual bool containsLocal(double lx, double ly) const;
    // Visibility/alpha rule of hitTest on its own.
    bool takesTouches() const;
    // Whether the object's own mask (if any) lets the stage point through;
    // input skips a masked subtree where it does not.
    bool maskAllowsStage(double sx, double sy) const;

    // Alpha and visibility of the object times its ancestors'.
    double worldAlpha() const;
    bool worldVisible() const;

    // Debug name, and the file a picture was loaded from (`_fileImage`).
    std::string name;
    std::string fileImage;

    // Named fields that app modules set on an object and others read. Prefer
    // typed members in app code; this is for what several modules share.
    template <class T>
    void setField(const std::string& key, T value) {
        fields_[key] = std::move(value);
    }
    template <class T>
    T* field(const std::string& key) {
        auto it = fields_.find(key);
        return it == fields_.end() ? nullptr : std::any_cast<T>(&it->second);
    }
    bool hasField(const std::string& key) const { return fields_.count(key) != 0; }
    void clearField(const std::string& key) { fields_.erase(key); }

    // Kind name for dumps ("group", "image", "rect", "circle", "line", "polygon", "text",
    // "sprite").
    virtual const char* kind() const = 0;

    DisplayRef ref() { return weak_from_this(); }

    // A process-wide count of live objects, for leak checks.
    static long liveCount();

  protected:
    friend class Group;
    virtual void onRemoved();  // recursion point for groups
    // Local box of the own content: anchor on the origin.
    double localLeft() const { return -anchorX * width(); }
    double localTop() const { return -anchorY * height(); }
    double width_ = 0, height_ = 0;

  private:
    bool maskAllows(double lx, double ly) const;
    bool inHitCircle(double lx, double ly) const;
    Group* parent_ = nullptr;
    bool removed_ = false;
    std::unordered_map<std::string, std::any> fields_;
};

class Group : public DisplayObject {
  public:
    Group();
    ~Group() override;
    const char* kind() const override { return "group"; }
    static std::shared_ptr<Group> create() { return std::make_shared<Group>(); }

    // Inserting moves the child out of its old parent (without firing removal
    // hooks). index < 0 or past the end appends (on top). Inserting an object
    // into itself or into one of its own descendants is refused (logged).
    void insert(DisplayPtr child, int index = -1);
    // Detaches the child, fires its removal hooks and marks it removed.
    void remove(DisplayObject& child);
    // Removes every child (each as remove() does).
    void removeAll();
    int numChildren() const { return int(children_.size()); }
    DisplayPtr child(int i) const { return (i >= 0 && i < numChildren()) ? children_[i] : nullptr; }
    const std::vector<DisplayPtr>& children() const { return children_; }
    int indexOf(const DisplayObject& child) const;
    void toFront(DisplayObject& child);
    void toBack(DisplayObject& child);

    // A group anchored on its children: x, y is the centre of the box around
    // the content as laid out (anchorChildren in the display list's terms).
    // The children's rotations do not count (see layoutBoundsUnder).
    bool anchorChildren = false;

    // A group's width and height are those of its content box (local space).
    double width() const override;
    double height() const override;
    void setSize(double, double) override {}

    // Offset applied to the children inside the group's local space (non-zero
    // only with anchorChildren).
    void childOffset(double& ox, double& oy) const;

    Bounds boundsUnder(const Affine& toTarget) const override;
    Bounds layoutBoundsUnder(const Affine& toTarget) const override;
    bool hitTest(double sx, double sy) const override;
    bool containsLocal(double lx, double ly) const override;

  protected:
    void onRemoved() override;

  private:
    void detach(DisplayObject& child);
    std::vector<DisplayPtr> children_;
};

// Unions two boxes (an empty box is ignored).
Bounds unite(const Bounds& a, const Bounds& b);
// The box around a local rect under a transform.
Bounds transformRect(const Affine& m, double x0, double y0, double x1, double y1);

}  // namespace lk
