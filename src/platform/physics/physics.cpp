/*
 * Ties display objects to bodies in a Box2D world, converting between points and degrees on one
 * side and metres and radians on the other. Bodies are keyed by object address, with a weak
 * reference beside each to notice objects that are gone. Each update() first copies moves made by
 * hand into the bodies, then steps the world, then writes the new positions back. The values last
 * written are kept in the entry, and comparing against them is how a hand move is told from the
 * world's own. A global removal hook drops the body when its object is removed.
 */
#include "platform/physics/physics.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/system/log.hpp"

namespace lk {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Longest step given to the world: a frame of 250 ms advances it by 100 ms, so after a stall the
// simulation falls behind instead of taking one huge step.
constexpr double kMaxStepMs = 100;

float toMetres(double points) {
    return float(points / Physics::kPointsPerMetre);
}
double toPoints(float metres) {
    return double(metres) * Physics::kPointsPerMetre;
}

b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// Twice the signed area; a polygon Box2D can take needs some.
double polygonArea2(const std::vector<Point>& v) {
    // Shoelace sum, its sign depending on the winding. The square (0,0), (10,0), (10,10), (0,10)
    // adds 0, 100, 100 and 0, giving 200 for an area of 100. The modulo joins the last vertex to
    // the first.
    double a = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Point& p = v[i];
        const Point& q = v[(i + 1) % v.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a;
}

}  // namespace

struct Physics::Impl {
    struct Entry {
        DisplayRef obj;
        // Owned by the world, so an entry must not be erased without DestroyBody, or the body
        // would go on colliding unseen.
        b2Body* body = nullptr;
        // What the object was last set to by the world, to notice moves by hand.
        double x = 0, y = 0, rotation = 0;
    };
    b2World world{b2Vec2(0, 9.8f)};
    std::unordered_map<const DisplayObject*, Entry> bodies;

    // The entry of a live object; an entry whose object is gone (dropped
    // without removal, its address perhaps reused) is cleared on the way.
    Entry* find(const DisplayObject* key) {
        auto it = bodies.find(key);
        if (it == bodies.end()) return nullptr;
        // An expired reference locks to null, which differs from key as well, so one test covers
        // both a dead object and a new one at the same address.
        if (it->second.obj.lock().get() != key) {
            world.DestroyBody(it->second.body);
            bodies.erase(it);
            return nullptr;
        }
        return &it->second;
    }
    void prune() {
        for (auto it = bodies.begin(); it != bodies.end();) {
            if (it->second.obj.expired()) {
                world.DestroyBody(it->second.body);
                // erase returns the next iterator; the erased one cannot be advanced.
                it = bodies.erase(it);
            } else {
                ++it;
            }
        }
    }

    void destroy(const DisplayObject* key) {
        auto it = bodies.find(key);
        if (it == bodies.end()) return;
        world.DestroyBody(it->second.body);
        bodies.erase(it);
    }
};

Physics::Physics() : impl_(std::make_unique<Impl>()) {
    impl_->world.SetGravity(b2Vec2(float(gravity_.x), float(gravity_.y)));
    // The hook captures this, so the destructor has to unregister it before impl_ goes.
    hookId_ = DisplayObject::addGlobalRemovalHook([this](DisplayObject& o) { impl_->destroy(&o); });
}

Physics::~Physics() {
    DisplayObject::removeGlobalRemovalHook(hookId_);
}

void Physics::start() {
    running_ = true;
}
void Physics::pause() {
    running_ = false;
}

// Unlike pause(), this destroys the bodies too: after a later start() objects need addBody()
// again. The objects stay where they are.
void Physics::stop() {
    running_ = false;
    while (!impl_->bodies.empty()) impl_->destroy(impl_->bodies.begin()->first);
}

void Physics::setGravity(double gx, double gy) {
    gravity_ = {gx, gy};
    // Gravity goes in unscaled, in metres per second squared, whereas velocities are converted
    // from points.
    impl_->world.SetGravity(b2Vec2(float(gx), float(gy)));
    // Sleeping bodies would not feel the change.
    for (auto& [key, e] : impl_->bodies) e.body->SetAwake(true);
}

bool Physics::addBody(DisplayObject& obj, const BodyOptions& o) {
    if (obj.isRemoved()) {
        Log::error("A removed object cannot get a physics body");
        return false;
    }
    // Scales may be negative for a mirrored object, but a size may not.
    const double sw = obj.width() * std::abs(obj.xScale);
    const double sh = obj.height() * std::abs(obj.yScale);

    b2CircleShape circle;
    b2PolygonShape polygon;
    b2Shape* shape = nullptr;
    switch (o.shape) {
        case BodyShape::Circle: {
            // Without a radius the longer side decides: a 40 by 60 object gets 30.
            const double r = o.radius > 0 ? o.radius : std::max(sw, sh) / 2;
            // Written as a negation so that NaN is refused too. Leaving the switch with shape
            // still null leads to the shared error below.
            if (!(r > 0)) break;
            circle.m_radius = toMetres(r);
            shape = &circle;
            break;
        }
        case BodyShape::Box: {
            const double w = o.width > 0 ? o.width : sw;
            const double h = o.height > 0 ? o.height : sh;
            if (!(w > 0) || !(h > 0)) break;
            // SetAsBox takes half extents from the centre: 100 by 40 points goes in as 50 by 20,
            // in metres.
            polygon.SetAsBox(toMetres(w / 2), toMetres(h / 2));
            shape = &polygon;
            break;
        }
        case BodyShape::Polygon: {
            const auto& v = o.vertices;
            if (v.size() < 3 || v.size() > std::size_t(b2_maxPolygonVertices)) break;
            if (std::abs(polygonArea2(v)) < 1.0) break;  // under half a square point
            b2Vec2 pts[b2_maxPolygonVertices];
            for (std::size_t i = 0; i < v.size(); ++i)
                pts[i].Set(toMetres(v[i].x), toMetres(v[i].y));
            // Vertices are relative to the body's position and are not multiplied by the object's
            // scale. Box2D builds their convex hull, so a concave outline is filled in.
            polygon.Set(pts, int32(v.size()));
            shape = &polygon;
            break;
        }
    }
    if (!shape) {
        Log::error("Cannot make a physics body for \"" + obj.name + "\": the shape has no size");
        return false;
    }

    // An earlier body is replaced only once the new shape is known to be good; a failed call
    // leaves it in place.
    impl_->destroy(&obj);
    b2BodyDef def;
    def.type = toB2(o.type);
    def.position.Set(toMetres(obj.x), toMetres(obj.y));
    def.angle = float(obj.rotation * kPi / 180.0);
    def.fixedRotation = o.fixedRotation;
    b2Body* body = impl_->world.CreateBody(&def);
    b2FixtureDef fd;
    fd.shape = shape;
    fd.density = float(std::max(0.0, o.density));
    fd.friction = float(std::max(0.0, o.friction));
    fd.restitution = float(std::max(0.0, o.bounce));
    fd.isSensor = o.isSensor;
    // Box2D clones the shape, so the local circle and polygon may go out of scope.
    body->CreateFixture(&fd);
    impl_->bodies[&obj] = Impl::Entry{obj.ref(), body, obj.x, obj.y, obj.rotation};
    return true;
}

bool Physics::removeBody(DisplayObject& obj) {
    if (!impl_->find(&obj)) return false;
    impl_->destroy(&obj);
    return true;
}

// Although const, this can destroy a stale body, because find() clears dead entries.
bool Physics::hasBody(const DisplayObject& obj) const {
    return impl_->find(&obj) != nullptr;
}

// In points per second; an object without a body gives a default Point.
Point Physics::linearVelocity(const DisplayObject& obj) const {
    auto* e = impl_->find(&obj);
    if (!e) return {};
    const b2Vec2 v = e->body->GetLinearVelocity();
    return {toPoints(v.x), toPoints(v.y)};
}

void Physics::setLinearVelocity(DisplayObject& obj, double vx, double vy) {
    auto* e = impl_->find(&obj);
    if (!e) return;
    e->body->SetLinearVelocity(b2Vec2(toMetres(vx), toMetres(vy)));
    e->body->SetAwake(true);
}

void Physics::update(double dtMs) {
    // Done before the running check, so bodies of dead objects go even while paused.
    impl_->prune();
    if (!running_ || !(dtMs > 0)) return;
    // Moves made by hand since the last step carry the body along.
    for (auto& [key, e] : impl_->bodies) {
        auto obj = e.obj.lock();
        if (!obj) continue;
        // Exact comparison works because both sides are copies of the same doubles. Moves made
        // while paused are picked up here on the first step after start(), static bodies included.
        if (obj->x != e.x || obj->y != e.y || obj->rotation != e.rotation) {
            e.body->SetTransform(b2Vec2(toMetres(obj->x), toMetres(obj->y)),
                                 float(obj->rotation * kPi / 180.0));
            e.body->SetAwake(true);
            e.x = obj->x;
            e.y = obj->y;
            e.rotation = obj->rotation;
        }
    }
    // Eight velocity and three position iterations; more would cost time and give stiffer
    // contacts.
    impl_->world.Step(float(std::min(dtMs, kMaxStepMs) / 1000.0), 8, 3);
    for (auto& [key, e] : impl_->bodies) {
        auto obj = e.obj.lock();
        // Kinematic bodies are written back too, since their velocity moves them.
        if (!obj || e.body->GetType() == b2_staticBody) continue;
        // Box2D keeps floats: a coordinate the step left alone keeps its
        // exact value rather than its float rounding.
        const b2Vec2 p = e.body->GetPosition();
        if (p.x != toMetres(e.x)) obj->x = toPoints(p.x);
        if (p.y != toMetres(e.y)) obj->y = toPoints(p.y);
        const float angle = e.body->GetAngle();
        // With fixed rotation the object's own angle is left untouched.
        if (!e.body->IsFixedRotation() && angle != float(e.rotation * kPi / 180.0)) {
            obj->rotation = angle * 180.0 / kPi;
        }
        // Read back from the object, so the next update() does not take this step's result for a
        // hand move.
        e.x = obj->x;
        e.y = obj->y;
        e.rotation = obj->rotation;
    }
}

PhysicsCounts Physics::counts() const {
    impl_->prune();
    return {int(impl_->bodies.size())};
}

}  // namespace lk
