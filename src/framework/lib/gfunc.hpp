#pragma once
// Ends the life of what a scene started (sweeps of the shared lists, single
// timers, tweens and display objects) and answers where an object is on the
// stage. Diagnostics are single lines on the diagnostic console.
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/global.hpp"
#include "framework/lib/mathlib.hpp"
#include "platform/display/display_object.hpp"

namespace lumeko {

class GFunc {
  public:
    // Sweeps: cancel every handle of the list (ended or cancelled ones are
    // passed over) and return a new empty list for the caller to keep in the
    // list's place. The list given is not emptied. A list that does not exist
    // (null) prints "At gfunc.<name>\tError: not table" and gives an empty list.
    static TimerList removeArrayTimer(const TimerList& list);
    static TimerList removeArrayTimer(const TimerList* list);
    static TweenList removeArrayTransition(const TweenList& list);
    static TweenList removeArrayTransition(const TweenList* list);
    static RunList removeArrayRuntime(const RunList& list);
    static RunList removeArrayRuntime(const RunList* list);

    // Removes every live object of the list from the stage; returns a new
    // empty list. Objects removed before are skipped.
    template <class Ptr>
    static std::vector<Ptr> removeArrayObject(const std::vector<Ptr>& list) {
        for (const auto& p : list) removeObject(p);
        return {};
    }
    template <class Ptr>
    static std::vector<Ptr> removeArrayObject(const std::vector<Ptr>* list) {
        if (!list) {
            notTable("removeArrayObject");
            return {};
        }
        return removeArrayObject(*list);
    }

    // Cancels the handle; an empty or inert handle does nothing (never
    // "cancel everything").
    static void removeTimer(lk::TimerHandle handle) { handle.cancel(); }
    static void removeTransition(lk::TweenHandle handle) { handle.cancel(); }

    // Removes the object from the stage when it is given and still live.
    static void removeObject(lk::DisplayObject* obj);
    static void removeObject(const lk::DisplayRef& obj) { removeObject(obj.lock().get()); }
    template <class T>
    static void removeObject(const std::shared_ptr<T>& obj) {
        removeObject(static_cast<lk::DisplayObject*>(obj.get()));
    }

    // The centre of the object's stage bounds. A missing or removed object
    // prints "At gfunc.getGlobalXY\tError: not object" and gives nothing.
    static std::optional<Point> getGlobalXY(const lk::DisplayObject* obj);
    template <class T>
    static std::optional<Point> getGlobalXY(const std::shared_ptr<T>& obj) {
        return getGlobalXY(static_cast<const lk::DisplayObject*>(obj.get()));
    }

    // The corners of the stage bounds grown by kc on every side, in the order
    // top-right, top-left, bottom-left, bottom-right.
    using Corners = std::array<Point, 4>;
    static std::optional<Corners> getLimit(const lk::DisplayObject* obj, double kc = 0);
    template <class T>
    static std::optional<Corners> getLimit(const std::shared_ptr<T>& obj, double kc = 0) {
        return getLimit(static_cast<const lk::DisplayObject*>(obj.get()), kc);
    }

    // The index (0-based) of the first object, in list order, whose stage
    // bounds shrunk by margin strictly contain the point. Alpha and
    // visibility are not looked at.
    template <class Ptr>
    static std::optional<std::size_t> posisionInArrayObject(Point p,
                                                            const std::vector<Ptr>& objects,
                                                            double margin = 0) {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (strictlyInside(p, rawOf(objects[i]), margin)) return i;
        }
        return std::nullopt;
    }

    // True when some element equals the value (plain equality).
    template <class Container, class V>
    static bool ofarr(const V& value, const Container& table) {
        for (const auto& e : table) {
            if (e == value) return true;
        }
        return false;
    }

    // Frame file names: the path's last four characters are its extension
    // (".png"); "play/box.png" with 2 gives "play/box1.png", "play/box2.png".
    static std::vector<std::string> createPathImage(const std::string& path, int count);
    static std::vector<std::string> createPathImage(const std::string& path,
                                                    const std::vector<int>& suffixes);
    static std::vector<std::string> createPathImage(const std::string& path,
                                                    const std::vector<std::string>& suffixes);

  private:
    static void notTable(const char* where);
    static bool strictlyInside(Point p, const lk::DisplayObject* obj, double margin);
    static const lk::DisplayObject* rawOf(const lk::DisplayObject* p) { return p; }
    static const lk::DisplayObject* rawOf(const lk::DisplayRef& p) { return p.lock().get(); }
    template <class T>
    static const lk::DisplayObject* rawOf(const std::shared_ptr<T>& p) {
        return p.get();
    }
};

}  // namespace lumeko
