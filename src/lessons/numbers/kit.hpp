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

// The numbers most lessons draw from: the texts "0" to "10" of the content
// table, then 11 to 20. Held as whole numbers; the text of one is its
// picture's and voice's file name alike.
inline std::vector<int> numberPool(const Global& g) {
    std::vector<int> pool;
    for (const std::string& t : g.number) {
        try {
            pool.push_back(std::stoi(t));
        } catch (const std::exception&) {
            // A row that is not a number cannot name a picture or a voice.
        }
    }
    for (int v = 11; v <= 20; ++v) pool.push_back(v);
    return pool;
}

// The same pool as the texts that name the pictures and the voices.
using common::numberNames;

// Draws one value by a uniform index and takes it out of the pool, so the
// next draw cannot repeat it. The pool must not be empty.
inline int drawOut(Random& rnd, std::vector<int>& pool) {
    const int k = rnd.range(0, int(pool.size()) - 1);
    const int v = pool[std::size_t(k)];
    pool.erase(pool.begin() + k);
    return v;
}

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
