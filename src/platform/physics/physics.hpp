#pragma once
// One 2D physics world (Box2D) whose bodies are tied to display objects.
//
// Units: bodies live in stage points, 30 points to the metre, y down (the
// stage's own axes). Gravity is given in metres per second squared in those
// axes, so (0, 9.8) falls like the earth and the app's start-up value
// (-0.3, -1.9) pulls gently up and a little to the left. Friction, bounce
// (restitution, above 1 adds speed) and density are Box2D's own.
//
// A body sits at its object's (x, y) and turns with its rotation, in the
// object's parent's space: keep the objects of one world in groups that are
// not moved, scaled or turned themselves (as the lessons do). After each step
// the objects follow their bodies; an object that the app moves by hand
// carries its body along at the next step. Removing the object removes its
// body. The world steps only from update(), once a frame, so runs on the
// app clock are reproducible.
#include <memory>
#include <vector>

#include "platform/display/display_object.hpp"
#include "platform/display/shapes.hpp"

namespace lk {

enum class BodyType { Static, Dynamic, Kinematic };
enum class BodyShape { Box, Circle, Polygon };

struct BodyOptions {
    BodyType type = BodyType::Dynamic;
    BodyShape shape = BodyShape::Box;
    double density = 1.0;
    double friction = 0.3;
    double bounce = 0.2;
    // Box: width and height in points; 0 takes the object's size times its scale.
    double width = 0, height = 0;
    // Circle: radius in points; 0 takes half the larger side of the object's
    // scaled size.
    double radius = 0;
    // Polygon: up to 8 vertices in points around the object's position, convex.
    std::vector<Point> vertices = {};
    bool isSensor = false;
    bool fixedRotation = false;
};

struct PhysicsCounts {
    int bodies = 0;
};

class Physics {
  public:
    static constexpr double kPointsPerMetre = 30.0;

    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // start() runs the world (again); pause() holds it with its bodies;
    // stop() holds it and takes every body off its object. Gravity survives all three.
    void start();
    void pause();
    void stop();
    bool isRunning() const { return running_; }

    void setGravity(double gx, double gy);
    Point gravity() const { return gravity_; }

    // Gives obj a body (replacing one it had). False, logged, when the shape
    // cannot be made (no size, a bad polygon).
    bool addBody(DisplayObject& obj, const BodyOptions& options = {});
    // False when it had none.
    bool removeBody(DisplayObject& obj);
    bool hasBody(const DisplayObject& obj) const;

    // Points per second, stage axes.
    Point linearVelocity(const DisplayObject& obj) const;
    void setLinearVelocity(DisplayObject& obj, double vx, double vy);

    // One step of dtMs when running (capped so a stall does not tunnel bodies).
    void update(double dtMs);

    PhysicsCounts counts() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool running_ = false;
    Point gravity_{0, 9.8};
    int hookId_ = -1;
};

}  // namespace lk
