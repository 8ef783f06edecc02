#pragma once
// Small helpers the number lessons share: the pool of numbers 0 to 20, the
// number pictures and voices, the usual sparkle, and focus registration on
// the TV platform.
#include <string>
#include <vector>

#include "controls/preset_controls.hpp"
#include "framework/app.hpp"
#include "framework/func.hpp"
#include "framework/global.hpp"
#include "framework/lib/gfunc.hpp"
#include "framework/page.hpp"
#include "lessons/common/draws.hpp"

namespace lumeko::lessons::numbers::kit {

// The numbers 0 to 20 most lessons draw from, as whole numbers or as the
// texts that name their pictures and voices, and the draw that takes one out.
using common::numberNames;
using common::numberValues;
using common::takeOne;

inline std::string numberText(int v) {
    return std::to_string(v);
}
inline std::string numberPicturePath(int v) {
    return "number/" + numberText(v) + ".png";
}
inline std::string numberVoiceName(int v) {
    return "number/" + numberText(v);
}

// The number picture at a scale, aspect-corrected.
inline lk::ImagePtr numberPicture(App& app, int v, double scale = 1) {
    auto p = app.func().picture(numberPicturePath(v));
    p->xScale = p->yScale = scale;
    app.func().ScalseObj(*p);
    p->name = numberText(v);
    return p;
}

// Scales a picture and keeps its proportions on the stretched stage.
inline void setScale(App& app, lk::DisplayObject& obj, double scale) {
    obj.xScale = obj.yScale = scale;
    app.func().ScalseObj(obj);
}

// The sparkle of a touched number (star1, len 70, sl 8, a drawn pastel),
// on top of the lesson group at a stage point.
inline void sparkle(App& app, LessonGroup& lesson, Point at, SparkleOptions o = {}) {
    if (o.len == SparkleOptions{}.len) o.len = 70;
    if (o.sl == SparkleOptions{}.sl) o.sl = 8;
    lesson.insert(app.func().doTouch(at, o));
}

// The sparkle at the centre of an object's bounds on the stage.
inline void sparkleOn(App& app, LessonGroup& lesson, const lk::DisplayPtr& obj,
                      SparkleOptions o = {}) {
    if (auto at = GFunc::getGlobalXY(obj)) sparkle(app, lesson, *at, std::move(o));
}

}  // namespace lumeko::lessons::numbers::kit
