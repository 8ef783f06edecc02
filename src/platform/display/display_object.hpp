#pragma once
// The display list's base object. Parents own their children (shared_ptr);
// everything else (tweens, timers, callbacks, focus lists) holds a DisplayRef
// (weak_ptr) and checks it, so a removed object is never touched.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace lk {

class DisplayObject;
class Group;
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
    bool contains(double px, double py) const { return px >= xMin && px <= xMax && py >= yMin && py <= yMax; }
};

// Properties a tween can drive. Custom lets a tween drive any numeric field
// through a getter/setter pair (see motion/).
enum class Prop { X, Y, XScale, YScale, Rotation, Alpha, Width, Height, MaskX, MaskY, MaskScaleX, MaskScaleY };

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
    // When true the object takes touches even while invisible (isVisible false).
    bool isHitTestable = false;

    double getProp(Prop p) const;
    virtual void setProp(Prop p, double v);

    // Hierarchy. parent() is non-owning and null once removed.
    Group* parent() const { return parent_; }
    // Detaches the object from its parent, cancels its tweens and touch
    // listeners (through the removal hooks) and marks it removed.
    void removeSelf();
    bool isRemoved() const { return removed_; }
    // Called once when the object (or an ancestor) is removed. The motion and
    // input modules register here to drop what they hold for the object.
    using RemovalHook = std::function<void(DisplayObject&)>;
    static void addGlobalRemovalHook(RemovalHook hook);

    // Size of the object's own content before scaling (0 for an empty group).
    virtual double width() const { return width_; }
    virtual double height() const { return height_; }
    virtual void setSize(double w, double h) { width_ = w; height_ = h; }

    // Box of the object's content in stage space (after every ancestor's
    // transform). Empty bounds are all zero.
    virtual Bounds contentBounds() const;
    // Stage point -> local point and back.
    void localToStage(double lx, double ly, double& sx, double& sy) const;
    void stageToLocal(double sx, double sy, double& lx, double& ly) const;
    // True when the stage point lies on the object (its own shape).
    virtual bool hitTest(double sx, double sy) const;

    // Alpha and visibility of the object times its ancestors'.
    double worldAlpha() const;
    bool worldVisible() const;

    // Debug name, and the file a picture was loaded from (`_fileImage`).
    std::string name;
    std::string fileImage;

    // Named fields that app modules set on an object and others read. Prefer
    // typed members in app code; this is for what several modules share.
    template <class T>
    void setField(const std::string& key, T value) { fields_[key] = std::move(value); }
    template <class T>
    T* field(const std::string& key) {
        auto it = fields_.find(key);
        return it == fields_.end() ? nullptr : std::any_cast<T>(&it->second);
    }
    bool hasField(const std::string& key) const { return fields_.count(key) != 0; }
    void clearField(const std::string& key) { fields_.erase(key); }

    // Kind name for dumps ("group", "image", "rect", "circle", "line", "polygon", "text", "sprite").
    virtual const char* kind() const = 0;

    DisplayRef ref() { return weak_from_this(); }

    // A process-wide count of live objects, for leak checks.
    static long liveCount();

protected:
    friend class Group;
    virtual void onRemoved();  // recursion point for groups
    double width_ = 0, height_ = 0;

private:
    Group* parent_ = nullptr;
    bool removed_ = false;
    std::unordered_map<std::string, std::any> fields_;
};

class Group : public DisplayObject {
public:
    Group();
    const char* kind() const override { return "group"; }

    // Inserting moves the child out of its old parent. index < 0 appends (on top).
    void insert(DisplayPtr child, int index = -1);
    void remove(DisplayObject& child);
    int numChildren() const { return int(children_.size()); }
    DisplayPtr child(int i) const { return (i >= 0 && i < numChildren()) ? children_[i] : nullptr; }
    const std::vector<DisplayPtr>& children() const { return children_; }
    void toFront(DisplayObject& child);
    void toBack(DisplayObject& child);

    // A group anchored on its children: x, y is the centre of the box around
    // the content (anchorChildren in the display list's terms).
    bool anchorChildren = false;

    Bounds contentBounds() const override;
    bool hitTest(double sx, double sy) const override;

protected:
    void onRemoved() override;

private:
    std::vector<DisplayPtr> children_;
};

}  // namespace lk
