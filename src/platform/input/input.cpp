/*
 * Delivers injected touches, taps, keys and axis values to registered listeners. Object listeners
 * sit in a map keyed by object address, stage, key and axis listeners in three flat lists. touch()
 * remembers where a touch began, offers it to the focus holder or else to the objects in hit order
 * and then the stage, and on an end may run a second pass for a tap. Dispatch walks a copy of a
 * listener list and skips entries flagged dead, so callbacks may add or remove listeners. A global
 * removal hook clears whatever still refers to a removed object.
 */
#include "platform/input/input.hpp"

#include <algorithm>
#include <cmath>

#include "platform/system/errors.hpp"

namespace lk {

std::string_view touchPhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
    }
    // Reached only by a value outside the four enumerators.
    return "began";
}

namespace {
// Touch and tap listeners of an object share one vector, so dispatch tells them apart by kind; the
// other kinds have a list of their own.
enum Kind { kTouch = 0, kTap = 1, kStage = 2, kKey = 3, kAxis = 4 };
// A tap is a touch that ends close to where it began.
constexpr double kTapSlop = 10;
}  // namespace

// One record serves all kinds, and just the callback that matches kind is filled. Records are
// shared, so a flag set through the owning list is also seen by a dispatch walking its copy.
struct Input::Listener {
    ListenerId id = 0;
    int kind = kTouch;
    // Set before the record leaves its list; a dispatch under way then skips it.
    bool dead = false;
    const DisplayObject* ownerPtr = nullptr;  // compared, never followed
    DisplayRef owner;
    TouchListener touch;
    TapListener tap;
    KeyListener key;
    AxisListener axis;

    // A listener without an owner is not tied to an object and stays until removed by id.
    // Otherwise an expired reference and a removed object both count as gone.
    bool ownerGone() const {
        if (!ownerPtr) return false;
        auto o = owner.lock();
        return !o || o->isRemoved();
    }
};

Input::Input(Group& root) : root_(root) {
    // The hook captures this, so the destructor has to unregister it before the object goes away.
    hookId_ =
        DisplayObject::addGlobalRemovalHook([this](DisplayObject& obj) { objectRemoved(obj); });
}

Input::~Input() {
    DisplayObject::removeGlobalRemovalHook(hookId_);
}

// --- listeners -------------------------------------------------------------------

void Input::addObjectListener(DisplayObject& obj, ListenerPtr l) {
    auto& list = objectListeners_[&obj];
    // An object freed without removal may have left listeners under the same address.
    std::erase_if(list, [](const ListenerPtr& old) { return old->dead || old->ownerGone(); });
    list.push_back(std::move(l));
}

// An id is handed out even if the callback is empty or the object is removed; nothing is stored
// then, and removing that id later has no effect.
ListenerId Input::addTouchListener(DisplayObject& obj, TouchListener fn) {
    auto l = std::make_shared<Listener>();
    l->id = nextId_++;
    l->kind = kTouch;
    l->ownerPtr = &obj;
    l->owner = obj.ref();
    l->touch = std::move(fn);
    // Read before the move below, which leaves l null.
    ListenerId id = l->id;
    if (!l->touch || obj.isRemoved()) return id;
    addObjectListener(obj, std::move(l));
    return id;
}

ListenerId Input::addTapListener(DisplayObject& obj, TapListener fn) {
    auto l = std::make_shared<Listener>();
    l->id = nextId_++;
    l->kind = kTap;
    l->ownerPtr = &obj;
    l->owner = obj.ref();
    l->tap = std::move(fn);
    if (!l->tap || obj.isRemoved()) return l->id;
    ListenerId id = l->id;
    addObjectListener(obj, std::move(l));
    return id;
}

// Leaves the callback empty: the caller must fill it through list.back() right after. An owner
// that has already expired is treated as no owner.
ListenerId Input::addGlobal(std::vector<ListenerPtr>& list, int kind, DisplayRef owner) {
    auto l = std::make_shared<Listener>();
    l->id = nextId_++;
    l->kind = kind;
    if (auto o = owner.lock()) {
        l->ownerPtr = o.get();
        l->owner = owner;
    }
    list.push_back(l);
    return l->id;
}

ListenerId Input::addStageTouchListener(TouchListener fn, DisplayRef owner) {
    // Ids start at 1, so 0 tells the caller that nothing was registered.
    if (!fn) return 0;
    ListenerId id = addGlobal(stage_, kStage, std::move(owner));
    stage_.back()->touch = std::move(fn);
    return id;
}

ListenerId Input::addKeyListener(KeyListener fn, DisplayRef owner) {
    if (!fn) return 0;
    ListenerId id = addGlobal(keys_, kKey, std::move(owner));
    keys_.back()->key = std::move(fn);
    return id;
}

ListenerId Input::addAxisListener(AxisListener fn, DisplayRef owner) {
    if (!fn) return 0;
    ListenerId id = addGlobal(axes_, kAxis, std::move(owner));
    axes_.back()->axis = std::move(fn);
    return id;
}

void Input::removeListener(ListenerId id) {
    // Mark now (a dispatch may hold a copy of the list), erase at once from
    // the lists we own.
    auto drop = [id](std::vector<ListenerPtr>& list) {
        for (auto& l : list) {
            if (l->id == id) l->dead = true;
        }
        std::erase_if(list, [](const ListenerPtr& l) { return l->dead; });
    };
    drop(stage_);
    drop(keys_);
    drop(axes_);
    for (auto it = objectListeners_.begin(); it != objectListeners_.end();) {
        drop(it->second);
        // erase() returns the following iterator, which keeps the loop valid while emptied entries
        // leave the map.
        it = it->second.empty() ? objectListeners_.erase(it) : std::next(it);
    }
}

void Input::removeListenersOf(const DisplayObject& obj) {
    auto it = objectListeners_.find(&obj);
    if (it == objectListeners_.end()) return;
    // Flag before erasing: a dispatch in progress may hold these records in its copy.
    for (auto& l : it->second) l->dead = true;
    objectListeners_.erase(it);
}

// Covers tap listeners too, as they share the object's vector.
bool Input::hasTouchListener(const DisplayObject& obj) const {
    auto it = objectListeners_.find(&obj);
    return it != objectListeners_.end() && !it->second.empty();
}

// Run by the removal hook. Drops the object's own listeners, the global listeners it owns, its
// focus entries and its role as modal root.
void Input::objectRemoved(const DisplayObject& obj) {
    removeListenersOf(obj);
    for (auto* list : {&stage_, &keys_, &axes_}) {
        for (auto& l : *list) {
            if (l->ownerPtr == &obj) l->dead = true;
        }
        std::erase_if(*list, [](const ListenerPtr& l) { return l->dead; });
    }
    for (auto it = focus_.begin(); it != focus_.end();) {
        auto o = it->second.lock();
        // Focus entries whose holder has expired are cleared in the same pass.
        it = (!o || o.get() == &obj) ? focus_.erase(it) : std::next(it);
    }
    if (modalPtr_ == &obj) setModalRoot(nullptr);
}

// --- focus -------------------------------------------------------------------------

void Input::setFocus(DisplayObject* obj, int touchId) {
    if (!obj) {
        if (touchId == kAllTouches) {
            focus_.clear();
        } else {
            focus_.erase(touchId);
            // focusOf() falls back to the all-touches entry, so leaving it would keep this touch
            // held after its release.
            focus_.erase(kAllTouches);
        }
        return;
    }
    if (obj->isRemoved()) return;
    // Entries for single ids win in focusOf(), so older ones must go before one object can hold
    // all touches.
    if (touchId == kAllTouches) focus_.clear();
    focus_[touchId] = obj->ref();
}

// Looks for the id's own holder first, then the all-touches one, skipping holders that are gone.
// The raw pointer returned does not keep the object alive; touch() takes a strong reference.
DisplayObject* Input::focusOf(int touchId) const {
    for (int key : {touchId, kAllTouches}) {
        auto it = focus_.find(key);
        if (it == focus_.end()) continue;
        auto o = it->second.lock();
        if (o && !o->isRemoved()) return o.get();
    }
    return nullptr;
}

void Input::setModalRoot(DisplayObject* obj) {
    modalPtr_ = obj;
    modal_ = obj ? obj->ref() : DisplayRef{};
}

// Null tells callers to start from the normal root, also when the modal object has gone without
// being reset.
const DisplayObject* Input::modalRoot() const {
    if (!modalPtr_) return nullptr;
    auto o = modal_.lock();
    return (o && !o->isRemoved()) ? o.get() : nullptr;
}

// --- hit order -------------------------------------------------------------------------

void Input::collect(const DisplayObject& obj, double x, double y, bool tap,
                    std::vector<DisplayPtr>& out) const {
    // An invisible subtree takes no touches unless the object is marked hit-testable.
    if (!obj.isVisible && !obj.isHitTestable) return;
    // What a mask hides (content scrolled out of a scroll view's window) takes no touches.
    if (!obj.maskAllowsStage(x, y)) return;
    // Children go in last to first, and before their group. If group G holds A then B and all
    // three qualify, out becomes B, A, G. A group without listeners still contributes its
    // children.
    if (auto* g = dynamic_cast<const Group*>(&obj)) {
        const auto& kids = g->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) collect(**it, x, y, tap, out);
    }
    auto found = objectListeners_.find(&obj);
    if (found == objectListeners_.end()) return;
    bool wanted =
        std::any_of(found->second.begin(), found->second.end(), [&](const ListenerPtr& l) {
            return !l->dead && !l->ownerGone() && l->kind == (tap ? kTap : kTouch);
        });
    if (!wanted || !obj.hitTest(x, y)) return;
    // Held strongly for the dispatch, so a listener that removes it is safe.
    if (auto self = const_cast<DisplayObject&>(obj).weak_from_this().lock()) {
        // lock() gives null for an object that no shared_ptr owns, so such an object is left out.
        out.push_back(std::move(self));
    }
}

std::vector<DisplayPtr> Input::touchTargetsAt(double x, double y) const {
    std::vector<DisplayPtr> out;
    const DisplayObject* modal = modalRoot();
    // The walk starts at the modal object itself, so visibility and masks of its ancestors are not
    // consulted.
    collect(modal ? *modal : root_, x, y, false, out);
    return out;
}

// --- dispatch ------------------------------------------------------------------------------

bool Input::callObject(DisplayObject& obj, TouchEvent ev) {
    // Looked up afresh, since a listener called earlier in this dispatch may have dropped the
    // entry.
    auto it = objectListeners_.find(&obj);
    if (it == objectListeners_.end()) return false;
    auto listeners = it->second;  // a listener may add or remove listeners
    ev.target = &obj;
    for (auto& l : listeners) {
        // Tested per listener, because the one before may have removed this listener or the
        // object.
        if (l->dead || l->ownerGone() || l->kind != kTouch || obj.isRemoved()) continue;
        bool claimed = true;  // a listener that throws is abandoned, not passed on
        Errors::guard([&] { claimed = l->touch(ev); });
        if (claimed) return true;
    }
    return false;
}

// Returns true if a listener claimed the touch or its tap, or if a focus holder has it. The start
// is recorded first and cleared last, so callbacks still find the touch in down_.
bool Input::touch(TouchPhase phase, double x, double y, int id) {
    // Refused before any state changes, so NaN never becomes a stored start.
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    TouchEvent ev;
    ev.phase = phase;
    ev.x = x;
    ev.y = y;
    ev.id = id;
    ev.time = now();
    if (phase == TouchPhase::Began) {
        down_[id] = TouchState{x, y, ev.time};
    } else if (!down_.count(id)) {
        // A move or end of a touch we never saw begin (e.g. it began before a
        // scene change cleared things): start it here.
        down_[id] = TouchState{x, y, ev.time};
    }
    // A copy, because callbacks may call touch() again and change down_.
    const TouchState state = down_[id];
    ev.xStart = state.xStart;
    ev.yStart = state.yStart;
    const bool ending = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;

    bool claimed = false;
    if (DisplayObject* f = focusOf(id)) {
        // Keeps the holder alive even if its own listener removes it.
        auto keep = f->shared_from_this();
        ev.focused = true;
        claimed = callObject(*f, ev);
        // A focused touch belongs to its holder; it never falls through.
        claimed = true;
    } else {
        ev.focused = false;
        for (auto& obj : touchTargetsAt(x, y)) {
            if (obj->isRemoved()) continue;
            if (callObject(*obj, ev)) {
                claimed = true;
                break;
            }
        }
        if (!claimed) {
            auto listeners = stage_;
            for (auto& l : listeners) {
                if (l->dead || l->ownerGone()) continue;
                // Starts true so that a stage listener that throws ends the dispatch, as with
                // object listeners.
                bool c = true;
                TouchEvent se = ev;
                se.target = nullptr;
                Errors::guard([&] { c = l->touch(se); });
                if (c) {
                    claimed = true;
                    break;
                }
            }
        }
    }

    if (ending) {
        // Measured from start to end only: a shift of 6 and 8 points gives exactly 10 and is a
        // tap, 8 and 8 gives about 11.3 and is not. A cancelled touch gives no tap.
        if (phase == TouchPhase::Ended &&
            std::hypot(x - state.xStart, y - state.yStart) <= kTapSlop) {
            // The call stands left of || so that the tap is sent even when the touch itself was
            // claimed.
            claimed = dispatchTap(x, y) || claimed;
        }
        down_.erase(id);
        // Focus lasts for one touch; a holder that forgets to let go must not
        // swallow the next ones.
        focus_.erase(id);
        // Shared focus lasts until the last finger lifts: with touches 1 and 2 down, ending 1
        // keeps it and ending 2 clears it.
        if (focus_.count(kAllTouches) && down_.empty()) focus_.erase(kAllTouches);
    }
    return claimed;
}

// Collects its own targets by tap listener and ignores focus, so a tap can reach an object other
// than the one that claimed the touch.
bool Input::dispatchTap(double x, double y) {
    std::vector<DisplayPtr> targets;
    const DisplayObject* modal = modalRoot();
    collect(modal ? *modal : root_, x, y, true, targets);
    TapEvent ev{x, y, 1, now(), nullptr};
    for (auto& obj : targets) {
        auto it = objectListeners_.find(obj.get());
        if (it == objectListeners_.end()) continue;
        auto listeners = it->second;
        ev.target = obj.get();
        for (auto& l : listeners) {
            if (l->dead || l->kind != kTap || obj->isRemoved()) continue;
            bool claimed = true;
            Errors::guard([&] { claimed = l->tap(ev); });
            if (claimed) return true;
        }
    }
    return false;
}

void Input::cancelAllTouches() {
    // Copied because touch() erases from down_ as it ends each one. Just the start point is
    // stored, so that is where the cancel is reported.
    std::vector<std::pair<int, TouchState>> downs(down_.begin(), down_.end());
    for (auto& [id, st] : downs) touch(TouchPhase::Cancelled, st.xStart, st.yStart, id);
}

bool Input::key(const std::string& keyName, const std::string& phase, bool repeat,
                const InputDevice* device) {
    KeyEvent ev{keyName, phase, repeat, device, now()};
    auto listeners = keys_;
    for (auto& l : listeners) {
        if (l->dead || l->ownerGone()) continue;
        bool consumed = false;
        // Unlike a touch, a key whose listener throws counts as not consumed and goes on to the
        // next listener.
        if (!Errors::guard([&] { consumed = l->key(ev); })) consumed = false;
        if (consumed) return true;
    }
    return false;
}

bool Input::axis(AxisEvent ev) {
    // Overwrites the time the caller supplied.
    ev.time = now();
    auto listeners = axes_;
    for (auto& l : listeners) {
        if (l->dead || l->ownerGone()) continue;
        bool consumed = false;
        // A throw leaves consumed false, so the next listener gets the event.
        Errors::guard([&] { consumed = l->axis(ev); });
        if (consumed) return true;
    }
    return false;
}

InputCounts Input::counts() const {
    InputCounts c;
    for (auto& [obj, list] : objectListeners_) {
        // Adds 1 per record not flagged dead; touch and tap listeners go into the same total.
        for (auto& l : list) c.touchListeners += !l->dead;
    }
    for (auto& l : stage_) c.stageListeners += !l->dead;
    for (auto& l : keys_) c.keyListeners += !l->dead;
    for (auto& l : axes_) c.axisListeners += !l->dead;
    c.touchesDown = int(down_.size());
    return c;
}

}  // namespace lk
