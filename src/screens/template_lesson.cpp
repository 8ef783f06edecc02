/*
 * Fills in the hooks of Lesson with as little as possible: empty groups, question number 1 and a
 * task that reports ready after a short timer. buildContent() has to run before showQuestion(),
 * which reads the number set there. makeDraggable() stands apart and acts only on items handed to
 * it.
 */
#include "screens/template_lesson.hpp"

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "platform/engine.hpp"

namespace lumeko {

TemplateLesson::TemplateLesson(App& a) : Lesson(a, LessonInfo{}) {}

lk::GroupPtr TemplateLesson::buildScenery() {
    return lk::Group::create();
}

lk::GroupPtr TemplateLesson::buildContent() {
    idttt = 1;
    return lk::Group::create();
}

double TemplateLesson::showQuestion() {
    return control().c_title(idttt);
}

void TemplateLesson::start() {
    // The base has locked the overlay and input; the placeholder task is ready at once.
    after(660, [this] { ready(); });
}

void TemplateLesson::makeDraggable(lk::DisplayObject& item) {
    struct Drag {
        double dx = 0, dy = 0;
        bool held = false;
    };
    // Shared because the listener cannot change values it captured by copy; `held` and the offset
    // must last from one touch event to the next.
    auto drag = std::make_shared<Drag>();
    lk::Input& input = app.engine().input();
    lk::DisplayRef ref = item.ref();
    input.addTouchListener(item, [this, drag, ref, &input](const lk::TouchEvent& e) {
        auto obj = ref.lock();
        if (!obj) return false;
        switch (e.phase) {
            case lk::TouchPhase::Began: {
                // A refused touch leaves `held` false, so its later moves and its end are ignored
                // too.
                if (global().isTouch) return false;
                control().hideMenu();
                control().callBaby();
                if (auto* parent = obj->parent()) parent->toFront(*obj);
                // Focus keeps this touch coming to the item even when the finger slips off it,
                // until the release clears it.
                input.setFocus(obj.get(), e.id);
                double px = e.x, py = e.y;
                if (auto* parent = obj->parent()) parent->stageToLocal(e.x, e.y, px, py);
                // Taken at 130 with the item at 100, dx is 30; a move to 180 puts the item at 150,
                // without a jump.
                drag->dx = px - obj->x;
                drag->dy = py - obj->y;
                drag->held = true;
                return true;
            }
            case lk::TouchPhase::Moved: {
                if (!drag->held) return false;
                double px = e.x, py = e.y;
                if (auto* parent = obj->parent()) parent->stageToLocal(e.x, e.y, px, py);
                obj->x = px - drag->dx;
                obj->y = py - drag->dy;
                return true;
            }
            case lk::TouchPhase::Ended:
            case lk::TouchPhase::Cancelled:
                if (!drag->held) return false;
                drag->held = false;
                input.setFocus(nullptr, e.id);
                return true;
        }
        return false;
    });
}

std::unique_ptr<lk::Scene> makeTemplateLesson(App& app) {
    return std::make_unique<TemplateLesson>(app);
}

}  // namespace lumeko
