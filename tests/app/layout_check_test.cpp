// Every screen as a child sees it: each lesson scene of every category and
// the shell screens, at the question and mid-task, on the 800 x 480 stage, on
// the tablet (4:3) and on the widest phone screen (19.5:9). From the display
// tree, whatever the child must see or touch lies on the stage and is covered
// by at most a tenth by the question bar, the overlay's button, the mascot or
// another such item, and on the stage mid-task what takes touches stands out
// from what lies behind it, and no picture is cut off by its own edge.
// Placements that lessons make so on purpose are listed in
// kExceptions with their reason; any other fault fails the check.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "controls/preset_controls.hpp"
#include "fixtures/category_harness.hpp"
#include "fixtures/remote_walk.hpp"
#include "fixtures/screens_harness.hpp"
#include "framework/control.hpp"
#include "framework/lesson.hpp"
#include "framework/lesson_registry.hpp"
#include "framework/ranlevel.hpp"
#include "lessons/tables.hpp"
#include "platform/backend/backend.hpp"
#include "platform/display/image.hpp"
#include "platform/display/text.hpp"
#include "platform/display/texture.hpp"
#include "platform/input/input.hpp"
#include "screens/screens.hpp"

namespace lumeko::fixtures {
namespace {

// The screens the app is laid out for. The stage is stretched to the screen;
// pictures that keep their aspect are narrowed or flattened by the aspect
// factors, and the tablet model picks the lessons' tablet layouts.
struct ScreenModel {
    const char* name;
    int width, height;
    const char* model;
};
constexpr ScreenModel kScreens[] = {
    {"stage", 800, 480, "Linux"},
    {"tablet", 1024, 768, "iPad"},
    {"phone", 1040, 480, "iPhone"},  // 19.5:9, the widest phone in landscape
};

// What a lesson places so on purpose. scene and file match by substring ("" any);
// fault is the start of the fault's text.
struct Exception {
    const char* scene;
    const char* file;
    const char* fault;
    const char* reason;
};
const Exception kExceptions[] = {
#include "layout_exceptions.inc"
};

constexpr double kTenth = 0.1;
// Two colours side by side closer than this (CIE L*a*b* distance) read as one.
constexpr double kLooksAlike = 12;
// A tappable thing is lost when more of what it shows than this reads as what
// lies behind it.
constexpr double kLostAgainstBehind = 0.25;
// The height on the screen (in pixels of the 480-high screens) below which
// a count or letter picture, or a line of text, is too small to read.
constexpr double kReadable = 26;
constexpr double kReadableText = 18;
// The frame of the white boards that pictures lie on.
constexpr const char* kBoardFrame = "play/bang21.png";
// Boards drawn whole, a wooden frame round a cream face in one picture: the
// face's box in shares of the picture (as the pack draws them).
struct FacedBoard {
    const char* file;
    double x0, y0, x1, y1;
};
constexpr FacedBoard kFacedBoards[] = {
    {"play/bangbody.png", 0.05, 0.08, 0.95, 0.92},  // the shelf board
    {"play/bang1.png", 0.05, 0.21, 0.95, 0.93},     // the board hanging on ropes
};
// The small board that things hang on, a wooden tag under its strings: the
// tag's box in shares of the picture (as the pack draws it).
constexpr FacedBoard kTag = {"play/bangtreo2.png", 0.0, 0.25, 1.0, 1.0};
lk::Bounds tagOf(const lk::DisplayObject& o) {
    const lk::Bounds b = o.contentBounds();
    return {b.xMin + kTag.x0 * b.width(), b.yMin + kTag.y0 * b.height(),
            b.xMin + kTag.x1 * b.width(), b.yMin + kTag.y1 * b.height()};
}

double area(const lk::Bounds& b) {
    return std::max(0.0, b.xMax - b.xMin) * std::max(0.0, b.yMax - b.yMin);
}
lk::Bounds intersect(const lk::Bounds& a, const lk::Bounds& b) {
    lk::Bounds r;
    r.xMin = std::max(a.xMin, b.xMin);
    r.yMin = std::max(a.yMin, b.yMin);
    r.xMax = std::min(a.xMax, b.xMax);
    r.yMax = std::min(a.yMax, b.yMax);
    if (r.xMax <= r.xMin || r.yMax <= r.yMin) return {};
    return r;
}
std::string box(const lk::Bounds& b) {
    std::ostringstream o;
    o << "[" << int(b.xMin) << "," << int(b.yMin) << "," << int(b.xMax) << "," << int(b.yMax)
      << "]";
    return o.str();
}

struct Item {
    const lk::DisplayObject* obj;
    std::string what;  // file, text or kind
    lk::Bounds b;
    bool touch;
};

bool isDecor(const std::string& file);

std::string describe(const lk::DisplayObject& o) {
    if (!o.fileImage.empty()) return o.fileImage;
    if (auto* t = dynamic_cast<const lk::Text*>(&o)) return "text \"" + t->text() + "\"";
    // A group: the first picture or text inside names it.
    if (auto* g = dynamic_cast<const lk::Group*>(&o)) {
        for (const auto& c : g->children()) {
            if (isDecor(c->fileImage)) continue;
            std::string d = describe(*c);
            if (d.rfind("group", 0) != 0) return d;
        }
    }
    return std::string(o.kind()) + (o.name.empty() ? "" : " " + o.name);
}

bool shows(const lk::DisplayObject& o) {
    return o.isVisible && o.alpha > 0.02;
}

bool isAncestor(const lk::DisplayObject* a, const lk::DisplayObject* b) {
    for (auto* p = b->parent(); p; p = p->parent())
        if (p == a) return true;
    return false;
}

// Pictures that are no item a child looks for.
bool isDecor(const std::string& file) {
    // Soft shadows, the wheels of the trains that carry the items, and the
    // sparkles a tap or a moving thing leaves.
    static const char* const kDecor[] = {"tumbi/bong.png", "play/bongchau.png", "play/train1-",
                                         "play/train2-", "image/effect/"};
    for (const char* d : kDecor)
        if (file.find(d) != std::string::npos) return true;
    return false;
}

// The part of a picture that is drawn (alpha above a quarter), in stage
// points: the pack's pictures have clear margins, which hide nothing.
lk::Bounds drawnBounds(const lk::DisplayObject& o) {
    auto* img = dynamic_cast<const lk::Image*>(&o);
    if (!img || img->mask) return o.contentBounds();
    return img->drawnBounds();
}

// The pixels of a picture, by file (a texture's address may be reused).
const lk::PixelBuffer* pixelsOf(const lk::Image& img) {
    if (!img.texture() || img.isPlaceholder()) return nullptr;
    static std::map<std::string, lk::PixelBuffer> cache;
    if (img.fileImage.empty()) return nullptr;
    auto it = cache.find(img.fileImage);
    if (it == cache.end()) it = cache.emplace(img.fileImage, img.texture()->pixels()).first;
    return it->second.empty() ? nullptr : &it->second;
}

// Whether an object shows something at a stage point: a picture where its
// pixel there is not clear, a group where a shown child does, anything else
// inside its box.
bool opaqueAt(const lk::DisplayObject& o, double sx, double sy) {
    if (!o.isVisible || o.alpha <= 0.02 || isDecor(o.fileImage)) return false;
    if (o.mask && !o.maskAllowsStage(sx, sy)) return false;
    if (auto* g = dynamic_cast<const lk::Group*>(&o)) {
        for (const auto& c : g->children())
            if (opaqueAt(*c, sx, sy)) return true;
        return false;
    }
    auto* img = dynamic_cast<const lk::Image*>(&o);
    const lk::PixelBuffer* px = img ? pixelsOf(*img) : nullptr;
    if (!px) return o.contentBounds().contains(sx, sy);
    double lx, ly;
    o.stageToLocal(sx, sy, lx, ly);
    const double u = (lx + o.anchorX * o.width()) / o.width();
    const double v = (ly + o.anchorY * o.height()) / o.height();
    if (!(u >= 0 && u < 1 && v >= 0 && v < 1)) return false;
    const int x = std::min(px->width - 1, int(u * px->width));
    const int y = std::min(px->height - 1, int(v * px->height));
    return px->pixels[std::size_t(y) * px->width + x].a > 64;
}

// A board's frame: the frame picture, or a whole board with its face's box.
struct Frame {
    const lk::DisplayObject* obj;
    const FacedBoard* faced;
};
bool frameAt(const Frame& f, double sx, double sy) {
    if (!opaqueAt(*f.obj, sx, sy)) return false;
    if (!f.faced) return true;
    const lk::DisplayObject& o = *f.obj;
    double lx, ly;
    o.stageToLocal(sx, sy, lx, ly);
    const double u = (lx + o.anchorX * o.width()) / o.width();
    const double v = (ly + o.anchorY * o.height()) / o.height();
    return !(u >= f.faced->x0 && u <= f.faced->x1 && v >= f.faced->y0 && v <= f.faced->y1);
}

// Where a picture is cut off by its own edge: what it draws runs straight
// into the top or a side of its picture (a cut, where a round edge would
// only touch it), along less than half of that side (a side drawn flat on
// purpose, a card's or a board's, runs along most of it), where that side
// lies in view, on the stage and off every board's frame. The side's name,
// or "" when it is whole. (Its lower side may stand on the ground.)
std::string cutSide(const lk::Image& img, const std::vector<Frame>& frames) {
    const lk::PixelBuffer* px = pixelsOf(img);
    const lk::Affine m = img.worldMatrix();
    if (!px || img.mask || std::abs(m.b) > 1e-6 || std::abs(m.c) > 1e-6) return "";
    const lk::Bounds box = img.contentBounds();
    const bool mirrored = m.a < 0;
    const auto drawnAt = [&](int x, int y) { return px->at(x, y).a > 128; };
    struct Side {
        const char* name;
        bool row;    // along a row of pixels (the top), else a column
        int at, in;  // the outermost row or column, and one three pixels in
    };
    const int w = px->width, h = px->height;
    if (w < 8 || h < 8) return "";
    const Side sides[] = {{"top", true, 0, 3},
                          {mirrored ? "right" : "left", false, 0, 3},
                          {mirrored ? "left" : "right", false, w - 1, w - 4}};
    for (const Side& sd : sides) {
        const int n = sd.row ? w : h;
        int edge = 0, inside = 0, inView = 0;
        for (int i = 0; i < n; ++i) {
            const bool e = sd.row ? drawnAt(i, sd.at) : drawnAt(sd.at, i);
            inside += sd.row ? drawnAt(i, sd.in) : drawnAt(sd.in, i);
            if (!e) continue;
            ++edge;
            const double f = (i + 0.5) / n;
            double x, y;
            if (sd.row) {
                x = mirrored ? box.xMax - f * box.width() : box.xMin + f * box.width();
                y = box.yMin + 0.5;
            } else {
                x = std::string(sd.name) == "left" ? box.xMin + 0.5 : box.xMax - 0.5;
                y = box.yMin + f * box.height();
            }
            bool onFrame = false;
            for (const auto& fr : frames) onFrame = onFrame || frameAt(fr, x, y);
            if (x > 1 && x < 799 && y > 1 && y < 479 && !onFrame) ++inView;
        }
        if (edge >= 6 && edge < n / 2 && edge >= 0.7 * inside && inView > edge / 2) return sd.name;
    }
    return "";
}

// The share of what `a` shows (within its drawn box b) at the points where
// `hides` holds, and where those points lie (their mean); sampled on a grid.
struct Share {
    double share = 0;
    double x = 0, y = 0;
};
template <class Hides>
Share shareWhere(const lk::DisplayObject& a, const lk::Bounds& b, Hides hides) {
    constexpr int kN = 24;
    int shown = 0, hidden = 0;
    double sx = 0, sy = 0;
    for (int i = 0; i < kN; ++i)
        for (int j = 0; j < kN; ++j) {
            const double x = b.xMin + (i + 0.5) * b.width() / kN;
            const double y = b.yMin + (j + 0.5) * b.height() / kN;
            if (!opaqueAt(a, x, y)) continue;
            ++shown;
            if (!hides(x, y)) continue;
            ++hidden;
            sx += x;
            sy += y;
        }
    if (!shown) return {};
    return {double(hidden) / shown, hidden ? sx / hidden : 0, hidden ? sy / hidden : 0};
}

// The share of what `a` shows that `cover` hides, or that lies off the
// stage when cover is null.
double coveredShare(const lk::DisplayObject& a, const lk::Bounds& b,
                    const lk::DisplayObject* cover) {
    return shareWhere(a, b,
                      [cover](double x, double y) {
                          return cover ? opaqueAt(*cover, x, y)
                                       : x < 0 || x > 800 || y < 0 || y > 480;
                      })
        .share;
}

// The drawn part of an object: of a picture its drawn part, of a group the
// union of its shown children's.
lk::Bounds drawn(const lk::DisplayObject& o) {
    auto* g = dynamic_cast<const lk::Group*>(&o);
    if (!g) return o.kind() == std::string("image") ? drawnBounds(o) : o.contentBounds();
    lk::Bounds r{1e9, 1e9, -1e9, -1e9};
    bool any = false;
    for (const auto& c : g->children()) {
        if (!c->isVisible || c->alpha <= 0.02 || isDecor(c->fileImage)) continue;
        const lk::Bounds b = drawn(*c);
        if (b.xMax <= b.xMin) continue;
        any = true;
        r.xMin = std::min(r.xMin, b.xMin);
        r.yMin = std::min(r.yMin, b.yMin);
        r.xMax = std::max(r.xMax, b.xMax);
        r.yMax = std::max(r.yMax, b.yMax);
    }
    return any ? r : lk::Bounds{};
}

// What the child must see or touch below root: every object that takes
// touches (a listener and visible), and every picture (on the shell screens
// only counts and letters) and text that is plainly shown and smaller than a board (a picture as
// large as a quarter of the stage is scenery the items stand on).
void collect(const lk::DisplayObject& o, const lk::Input& input, double alpha, bool pictures,
             const std::set<const lk::DisplayObject*>& skip, std::vector<Item>& out) {
    if (!shows(o) || skip.count(&o)) return;
    alpha *= o.alpha;
    if (alpha < 0.05) return;
    const lk::Bounds b = drawn(o);
    const bool touch = input.hasTouchListener(o);
    // A count or a letter is read even where the pictures are scenery.
    const bool glyph = o.fileImage.find("image/number/") != std::string::npos ||
                       o.fileImage.find("image/letter/") != std::string::npos;
    const bool leaf =
        o.kind() == std::string("text") || glyph ||
        (pictures && (o.kind() == std::string("image") || o.kind() == std::string("sprite")));
    const bool small = area(b) < 800.0 * 480.0 / 4;
    const bool decor = isDecor(o.fileImage);
    // A picture inside an item already taken is part of that item.
    bool inItem = false;
    for (const auto& it : out) inItem = inItem || isAncestor(it.obj, &o);
    if (area(b) > 4 && !decor && (touch || (leaf && alpha >= 0.5 && small && !inItem)))
        out.push_back({&o, describe(o), b, touch && small});
    if (auto* g = dynamic_cast<const lk::Group*>(&o))
        for (const auto& c : g->children()) collect(*c, input, alpha, pictures, skip, out);
}

// The part of a tag the child sees: a board drawn over the tag's top (the
// tags hang from behind it) hides what lies above its lower edge.
lk::Bounds visibleTag(const lk::DisplayObject& tag, const std::vector<Frame>& frames,
                      const std::map<const lk::DisplayObject*, int>& order) {
    lk::Bounds tb = tagOf(tag);
    for (const auto& fr : frames) {
        const lk::Bounds fb = drawn(*fr.obj);
        if (order.at(fr.obj) < order.at(&tag) || fb.xMin > tb.centerX() || fb.xMax < tb.centerX() ||
            fb.yMax <= tb.yMin || fb.yMax >= tb.yMax)
            continue;
        tb.yMin = fb.yMax;
    }
    return tb;
}

// Which side of a box a point lies towards.
std::string sideOf(const lk::Bounds& b, double x, double y) {
    const double dx = (x - b.centerX()) / std::max(1.0, b.width());
    const double dy = (y - b.centerY()) / std::max(1.0, b.height());
    if (std::abs(dx) >= std::abs(dy)) return dx < 0 ? "left" : "right";
    return dy < 0 ? "top" : "bottom";
}

// Calls fn on every shown object below o.
template <class Fn>
void forEachShown(const lk::DisplayObject& o, Fn fn) {
    if (!shows(o)) return;
    fn(o);
    if (auto* g = dynamic_cast<const lk::Group*>(&o))
        for (const auto& c : g->children()) forEachShown(*c, fn);
}

// The stage edge a box reaches past farthest.
std::string edgeOf(const lk::Bounds& b) {
    const std::pair<double, const char*> sides[] = {
        {-b.xMin, "left"}, {b.xMax - 800, "right"}, {-b.yMin, "top"}, {b.yMax - 480, "bottom"}};
    const auto* far = &sides[0];
    for (const auto& s : sides)
        if (s.first > far->first) far = &s;
    return far->second;
}

// A seed of a scene's own: FNV-1a of its name, the same on every run.
std::uint32_t seedOf(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    return h;
}

// How different two colours look: the distance of their CIE L*a*b* points.
double lookApart(const lk::Rgba& p, const lk::Rgba& q) {
    auto lab = [](const lk::Rgba& c) {
        auto lin = [](double v) {
            v /= 255;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        const double r = lin(c.r), g = lin(c.g), b = lin(c.b);
        const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
        const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
        const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
        auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
        return std::array<double, 3>{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
    };
    const auto a = lab(p), b = lab(q);
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

struct Blocker {
    std::string what;
    lk::Bounds b;
    const lk::DisplayObject* obj;
};

class LayoutCheck {
  public:
    LayoutCheck(const ScreenModel& screen, const std::string& platform = "linux")
        : screen_(screen),
          h_({.platform = platform,
              .model = screen.model,
              .lessons = false,
              .backend = lk::BackendMode::Headless,
              .windowWidth = screen.width,
              .windowHeight = screen.height}) {}

    ScreensHarness& h() { return h_; }
    bool rendering() { return h_.engine().backend() != nullptr; }

    // Opens a scene as the chooser would, with draws of its own: the random
    // generator is seeded by the scene's name, and a copy the page before
    // built ahead (with that page's draws) is thrown away first, so a fault
    // found in one lesson shows again when that lesson is checked alone.
    bool open(const std::string& name) {
        lk::SceneManager& scenes = h_.engine().scenes();
        if (scenes.scene(name) && scenes.current() != name) {
            h_.app().settleRemoval(name);
            scenes.remove(name);
        }
        h_.g().random.seed(seedOf(name));
        const std::string prefix = "script.";
        const auto learn = name.rfind(".learn");
        if (learn != std::string::npos && name.rfind(prefix, 0) == 0) {
            const std::string category = name.substr(prefix.size(), learn - prefix.size());
            Ranlevel& r = h_.app().ranlevel();
            const std::string n = name.substr(learn + 6);
            if (!n.empty() && n.find_first_not_of("0123456789") == std::string::npos) {
                r.enter(category, std::stoi(n));
            } else {
                r.oneasy(category);
            }
        }
        h_.app().goToScene(name);
        return h_.waitScene(name, 3000);
    }
    // Until the lesson takes taps, or has been decided (a lesson the child
    // only watches never takes any, and turns its page on its own).
    bool waitReady(double maxMs) {
        const double end = h_.engine().clock().now() + maxMs;
        while (h_.engine().clock().now() < end) {
            if (!h_.g().isTouch && !h_.app().control().isTouch) return true;
            if (auto* l = lesson(); l && l->decided()) return true;
            h_.wait(lk::Clock::kFrameMs);
        }
        return false;
    }
    // Until the question's bar has faded in (a lesson that takes taps
    // during its question is ready before the bar is shown).
    void waitQuestionShown(double maxMs) {
        const double end = h_.engine().clock().now() + maxMs;
        Control& c = h_.app().control();
        while (h_.engine().clock().now() < end && c.title && c.title->worldVisible() &&
               c.title->worldAlpha() < 0.99)
            h_.wait(lk::Clock::kFrameMs);
    }
    Lesson* lesson() { return dynamic_cast<Lesson*>(h_.engine().scenes().currentScene()); }
    // The win: the lesson solved by its own auto-solve, a while after its
    // win sequence began, while its page has not turned yet. False when the
    // page turned first.
    bool reachWin(const std::string& scene, double afterMs, double maxMs) {
        Lesson* l = lesson();
        if (!l || h_.engine().scenes().current() != scene) return false;
        // As the app's own auto-solve: a solved win counts towards no
        // sticker, so no reward's train is left standing over the next lesson.
        if (!l->decided() && h_.g().effwin) {
            h_.g().auto_ = true;
            h_.g().effwin();
        }
        double decidedAt = -1;
        const double end = h_.engine().clock().now() + maxMs;
        while (h_.engine().clock().now() < end) {
            if (h_.engine().scenes().current() != scene) return false;
            const double now = h_.engine().clock().now();
            if (decidedAt < 0 && lesson()->won()) decidedAt = now;
            if (decidedAt >= 0 && now - decidedAt >= afterMs) return true;
            h_.wait(lk::Clock::kFrameMs);
        }
        return false;
    }

    // With LUMEKO_LAYOUT_SHOTS set, a picture of each checked moment for the
    // contact sheet (tools/contact_sheet.sh).
    void shot(const std::string& name) {
        const char* dir = std::getenv("LUMEKO_LAYOUT_SHOTS");
        if (!dir || !*dir) return;
        const std::string folder = std::string(dir) + "/" + screen_.name;
        std::filesystem::create_directories(folder);
        h_.engine().screenshot(folder + "/" + name + ".png");
    }

    // The faults of what is on screen now, one line each; with `apart` off,
    // things that take touches may lie on one another (a fruit dropped into
    // a basket lies on the ones dropped before it).
    std::vector<std::string> faults(const std::string& moment, bool apart = true,
                                    bool contrast = false) {
        std::vector<std::string> out;
        auto* scene = h_.engine().scenes().currentScene();
        if (!scene) return {"no scene"};
        const std::string name = h_.engine().scenes().current();
        std::set<const lk::DisplayObject*> skip;
        const lk::DisplayObject* root = &scene->view();
        // A shell screen's pictures are its scenery; its buttons and words are checked.
        bool pictures = false;
        if (auto* lesson = dynamic_cast<Lesson*>(scene)) {
            // The page lies under everything; the fireworks are no task. The
            // scenery is checked too: some lessons put their slots there.
            LessonGroup& g = lesson->group();
            if (g.page) skip.insert(g.page.get());
            if (g.geff) skip.insert(g.geff.get());
            root = &g;
            pictures = true;
        }
        std::vector<Item> items;
        collect(*root, h_.engine().input(), 1.0, pictures, skip, items);

        std::vector<Blocker> blockers;
        Control& c = h_.app().control();
        auto add = [&](const lk::DisplayObject* o, const std::string& what) {
            if (o && o->worldVisible() && o->worldAlpha() > 0.05 && area(drawn(*o)) > 0)
                blockers.push_back({what, drawn(*o), o});
        };
        if (c.group && c.group->worldVisible()) {
            add(c.title.get(), "the question bar");
            if (c.sh) add(c.sh->obj.get(), "the overlay button");
            if (c.tumbi) add(c.tumbi->group.get(), "the mascot");
        }
        // The sticker reward's train and gift panel wait off the stage (or
        // clear) between rewards; shown over a lesson they hide what it asks for.
        if (c.train) add(c.train->obj.get(), "the reward train");
        if (c.ggift) add(c.ggift->group.get(), "the gift panel");

        // The question's caption keeps between the ribbon's rounded ends.
        if (c.title && c.title->worldVisible()) {
            const lk::DisplayObject* ribbon = nullptr;
            for (const auto& ch : c.title->children())
                if (ch->fileImage.find("bg_question") != std::string::npos) ribbon = ch.get();
            for (const auto& ch : c.title->children()) {
                auto* t = dynamic_cast<const lk::Text*>(ch.get());
                if (!t || !ribbon) continue;
                const lk::Bounds rb = drawn(*ribbon), tb = t->contentBounds();
                const double ends = 0.25 * rb.height();
                if (tb.xMin < rb.xMin + ends || tb.xMax > rb.xMax - ends)
                    out.push_back(name + " " + moment + " " + screen_.name + ": text \"" +
                                  t->text() + "\" " + box(tb) +
                                  " runs past the question bar's ends " + box(rb));
                break;
            }
        }
        const lk::Bounds stage{0, 0, 800, 480};
        auto report = [&](const Item& it, const std::string& fault) {
            const std::string line = name + " " + moment + " " + screen_.name + ": " + it.what +
                                     " " + box(it.b) + " " + fault;
            auto listed = [&](const Exception& e) {
                const std::string sc = e.scene;
                return (sc.empty() || name == sc || name.rfind(sc + ".", 0) == 0) &&
                       it.what.find(e.file) != std::string::npos && fault.rfind(e.fault, 0) == 0;
            };
            for (const auto& e : kExceptions)
                if (listed(e)) return;
            out.push_back(line);
        };
        auto pct = [](double f) { return std::to_string(int(f * 100 + 0.5)) + "%"; };
        // The frames of the boards things lie on: what lies on a board (what
        // takes touches and meets it, or what the child sees in its middle)
        // keeps inside its frame.
        std::vector<Frame> frames;
        std::vector<const lk::DisplayObject*> tags;
        // The order things are drawn in: what lies behind a board is hidden
        // by it, not over it.
        std::map<const lk::DisplayObject*, int> drawOrder;
        forEachShown(*root, [&](const lk::DisplayObject& o) {
            drawOrder.emplace(&o, int(drawOrder.size()));
            if (o.fileImage.find(kBoardFrame) != std::string::npos) frames.push_back({&o, nullptr});
            if (o.fileImage.find(kTag.file) != std::string::npos) tags.push_back(&o);
            for (const auto& fb : kFacedBoards)
                if (o.fileImage.find(fb.file) != std::string::npos) frames.push_back({&o, &fb});
        });
        // Boxes first (cheap), then what the pictures show where the boxes meet.
        for (const auto& it : items) {
            if (area(intersect(it.b, stage)) < area(it.b) * (1 - kTenth)) {
                const double off = coveredShare(*it.obj, it.b, nullptr);
                if (off > kTenth) report(it, "past the " + edgeOf(it.b) + " edge " + pct(off));
            }
            for (const auto& bl : blockers) {
                if (area(intersect(it.b, bl.b)) <= area(it.b) * kTenth) continue;
                const double cov = coveredShare(*it.obj, it.b, bl.obj);
                if (cov > kTenth) report(it, "under " + bl.what + " " + pct(cov));
            }
            // Cut by the window of a scrolling list it stands in (an item
            // wholly outside is scrolled away, not cut).
            std::vector<const lk::DisplayObject*> windows;
            for (auto* p = it.obj->parent(); p; p = p->parent())
                if (p->mask) windows.push_back(p);
            if (!windows.empty()) {
                const Share cut = shareWhere(*it.obj, it.b, [&](double x, double y) {
                    for (auto* w : windows)
                        if (!w->maskAllowsStage(x, y)) return true;
                    return false;
                });
                if (cut.share > kTenth && cut.share < 1 - kTenth)
                    report(it, "cut by its window's " + sideOf(it.b, cut.x, cut.y) + " edge " +
                                   pct(cut.share));
            }
            for (const auto& fr : frames) {
                const lk::Bounds fb = drawn(*fr.obj);
                if (area(intersect(it.b, fb)) <= 0 || isAncestor(it.obj, fr.obj)) continue;
                if (drawOrder[it.obj] < drawOrder[fr.obj]) continue;
                if (!it.touch && !fb.contains(it.b.centerX(), it.b.centerY())) continue;
                const double over = shareWhere(*it.obj, it.b, [&](double x, double y) {
                                        return frameAt(fr, x, y);
                                    }).share;
                if (over > kTenth) report(it, "over its board's frame " + pct(over));
            }
            if (auto* img = dynamic_cast<const lk::Image*>(it.obj)) {
                const std::string side = cutSide(*img, frames);
                if (!side.empty()) report(it, "cut off at its own " + side + " edge");
            }
            // What hangs on a tag and fits on it lies on it: on the tag its
            // middle lies on, else the tag it hangs under (its middle less
            // than its height below the tag's, no other tag between). A
            // group that holds a tag is a tag with its thing.
            bool holdsTag = false;
            for (auto* t : tags) holdsTag = holdsTag || t == it.obj || isAncestor(it.obj, t);
            const lk::DisplayObject* on = nullptr;
            lk::Bounds onFace;
            double gap = 1e9;
            for (auto* t : tags) {
                if (holdsTag || isAncestor(t, it.obj)) break;
                const lk::Bounds tb = visibleTag(*t, frames, drawOrder);
                if (it.b.centerX() < tb.xMin || it.b.centerX() > tb.xMax) continue;
                const double below = it.b.centerY() - tb.yMax;
                if (it.b.centerY() < tb.yMin || below > it.b.height() || below >= gap) continue;
                on = t;
                onFace = tb;
                gap = std::max(0.0, below);
            }
            auto offTag = [&](const lk::DisplayObject& thing, const lk::Bounds& b,
                              const lk::Bounds& face) {
                if (b.height() > face.height() || b.width() > face.width()) return;
                const double off = shareWhere(thing, b, [&](double x, double y) {
                                       return !face.contains(x, y);
                                   }).share;
                if (off > kTenth)
                    report({&thing, describe(thing), b, false},
                           "off the tag it hangs on " + box(face) + " " + pct(off));
            };
            if (on) offTag(*it.obj, it.b, onFace);
            // A tag with its thing: the thing on the tag.
            const lk::DisplayObject* own = nullptr;
            int owned = 0;
            for (auto* t : tags)
                if (t == it.obj || isAncestor(it.obj, t)) own = t, ++owned;
            if (owned == 1 && own != it.obj)
                forEachShown(*it.obj, [&](const lk::DisplayObject& o) {
                    if (&o == own || o.fileImage.empty() || isDecor(o.fileImage)) return;
                    offTag(o, drawn(o), visibleTag(*own, frames, drawOrder));
                });
        }
        // On the shell screens what a child reads (a count, a word) is large
        // enough to read from a parent's lap. (The lessons' letters and
        // numbers are the things themselves, sized by their lessons.)
        for (const auto& it : items) {
            if (pictures) break;
            const bool glyph =
                it.what.rfind("image/number/", 0) == 0 || it.what.rfind("image/letter/", 0) == 0;
            const bool text = it.what.rfind("text ", 0) == 0;
            // On the screen: a tall screen shows each point of the stage taller.
            const double px = it.b.height() * screen_.height / 480.0;
            if ((glyph && px < kReadable) || (text && px < kReadableText))
                report(it, "too small to read (" + std::to_string(int(px)) + " pixels high)");
        }
        // What the child must tap stands out from what lies behind it: the
        // stage drawn with the item and without it differ clearly over most
        // of what the item shows (a green shape over grass of its green, a
        // cream candle against a cream sky, are lost there).
        for (const auto& it : items) {
            if (!contrast || !it.touch) break;
            const double lost = lostShare(it);
            if (lost > kLostAgainstBehind)
                report(it, "lost against what is behind it " + pct(lost));
        }
        for (size_t i = 0; i < items.size() && apart; ++i) {
            if (!items[i].touch) continue;
            for (size_t j = i + 1; j < items.size(); ++j) {
                if (!items[j].touch) continue;
                const auto *a = items[i].obj, *b = items[j].obj;
                if (isAncestor(a, b) || isAncestor(b, a)) continue;
                const double boxes = area(intersect(items[i].b, items[j].b)) /
                                     std::min(area(items[i].b), area(items[j].b));
                if (boxes <= kTenth) continue;
                // The later one is drawn on top: how much of the one below it hides.
                const double cov = coveredShare(*a, items[i].b, b);
                if (cov > kTenth)
                    report(items[i],
                           "under " + items[j].what + " " + box(items[j].b) + " " + pct(cov));
            }
        }
        return out;
    }

    // The share of what an item shows that looks nearly the same as what
    // lies behind it there: the item drawn alone, laid over the stage drawn
    // without it. (Whatever stands before the item is in both, so an item
    // hidden on purpose behind a bush is not lost against its colour.)
    double lostShare(const Item& it) {
        lk::Backend* be = h_.engine().backend();
        const lk::Bounds box = intersect(it.b, {0, 0, 800, 480});
        if (!be || area(box) <= 0) return 0;
        auto* obj = const_cast<lk::DisplayObject*>(it.obj);
        const lk::PixelBuffer own = be->renderToPixels(*obj, box);
        const bool was = obj->isVisible;
        obj->isVisible = false;
        const bool drawn = h_.engine().renderFrame();
        obj->isVisible = was;
        const lk::PixelBuffer behind = be->readPixels();
        if (!drawn || own.empty() || behind.empty()) return 0;
        const double sx = behind.width / 800.0, sy = behind.height / 480.0;
        const double alpha = obj->worldAlpha();
        // On a grid over the item's box: where the item alone is drawn
        // (alpha above a quarter: a sprite shows one frame of its sheet, a
        // mask cuts), and whether it stands out there from what is behind.
        constexpr int kN = 48;
        enum Cell : std::uint8_t { kClear, kStandsOut, kAlike };
        std::vector<Cell> cell(kN * kN, kClear);
        for (int j = 0; j < kN; ++j)
            for (int i = 0; i < kN; ++i) {
                const double x = box.xMin + (i + 0.5) * box.width() / kN;
                const double y = box.yMin + (j + 0.5) * box.height() / kN;
                const int ox = std::clamp(int((x - box.xMin) * sx), 0, own.width - 1);
                const int oy = std::clamp(int((y - box.yMin) * sy), 0, own.height - 1);
                const lk::Rgba o = own.at(ox, oy);
                const double k = alpha * o.a / 255.0;
                if (k <= 0.25) continue;
                const lk::Rgba b = behind.at(std::clamp(int(x * sx), 0, behind.width - 1),
                                             std::clamp(int(y * sy), 0, behind.height - 1));
                auto mix = [k](std::uint8_t top, std::uint8_t under) {
                    return std::uint8_t(std::lround(k * top + (1 - k) * under));
                };
                const lk::Rgba shown{mix(o.r, b.r), mix(o.g, b.g), mix(o.b, b.b), 255};
                cell[std::size_t(j * kN + i)] =
                    lookApart(shown, b) < kLooksAlike ? kAlike : kStandsOut;
            }
        // A part like its background inside an outline that stands out (the
        // white panels of a ball with a dark rim) still shows the item's
        // shape; a part that runs out into the background unbroken is lost.
        std::vector<bool> reached(cell.size(), false);
        std::vector<int> todo;
        for (int k = 0; k < kN; ++k)
            for (int e : {k, (kN - 1) * kN + k, k * kN, k * kN + kN - 1}) todo.push_back(e);
        while (!todo.empty()) {
            const int e = todo.back();
            todo.pop_back();
            if (reached[std::size_t(e)] || cell[std::size_t(e)] == kStandsOut) continue;
            reached[std::size_t(e)] = true;
            const int i = e % kN, j = e / kN;
            if (i > 0) todo.push_back(e - 1);
            if (i < kN - 1) todo.push_back(e + 1);
            if (j > 0) todo.push_back(e - kN);
            if (j < kN - 1) todo.push_back(e + kN);
        }
        // A thin band like the background round a part that stands out (a
        // white rim round a pink number on a cream board) leaves the shape
        // plain: only what lies farther than kBand cells from any part that
        // stands out is lost.
        constexpr int kBand = 3;
        auto nearStandout = [&](int i, int j) {
            for (int dj = -kBand; dj <= kBand; ++dj)
                for (int di = -kBand; di <= kBand; ++di) {
                    const int u = i + di, v = j + dj;
                    if (u >= 0 && v >= 0 && u < kN && v < kN &&
                        cell[std::size_t(v * kN + u)] == kStandsOut)
                        return true;
                }
            return false;
        };
        int shown = 0, lost = 0;
        for (std::size_t e = 0; e < cell.size(); ++e) {
            if (cell[e] == kClear) continue;
            ++shown;
            lost += cell[e] == kAlike && reached[e] && !nearStandout(int(e) % kN, int(e) / kN);
        }
        return shown ? double(lost) / shown : 0;
    }

    // What takes touches in the lesson now, in drawing order.
    std::vector<Item> touchables() {
        std::vector<Item> items, out;
        Lesson* l = lesson();
        if (!l) return out;
        std::set<const lk::DisplayObject*> skip;
        if (l->group().page) skip.insert(l->group().page.get());
        if (l->group().geff) skip.insert(l->group().geff.get());
        collect(l->group(), h_.engine().input(), 1.0, true, skip, items);
        for (auto& it : items)
            if (it.touch) out.push_back(it);
        return out;
    }

  private:
    ScreenModel screen_;
    ScreensHarness h_;
};

// A category's lessons. LUMEKO_LAYOUT_ONLY=<part of a scene name> keeps only
// the scenes it names.
std::vector<std::string> lessonScenes(const std::string& category) {
    const char* only = std::getenv("LUMEKO_LAYOUT_ONLY");
    std::vector<std::string> out;
    for (const auto& s : lessons::allTables().sceneNames())
        if (s.rfind("script." + category + ".learn", 0) == 0 &&
            (!only || !*only || s.find(only) != std::string::npos))
            out.push_back(s);
    return out;
}

// The lessons of the categories a sweep's variable names (comma separated).
std::vector<std::string> sweptScenes(const char* variable) {
    const char* cats = std::getenv(variable);
    std::vector<std::string> out;
    std::stringstream list(cats ? cats : "");
    for (std::string cat; std::getline(list, cat, ',');)
        for (auto& s : lessonScenes(cat)) out.push_back(std::move(s));
    return out;
}

struct Case {
    std::string category;
    int screen;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.category << " on " << kScreens[c.screen].name;
}

class LessonLayout : public ::testing::TestWithParam<Case> {};

TEST_P(LessonLayout, EverySceneClean) {
    const Case c = GetParam();
    LayoutCheck check(kScreens[c.screen]);
    if (!check.rendering()) GTEST_SKIP() << "no renderer";
    std::vector<std::string> all;
    for (const auto& scene : lessonScenes(c.category)) {
        if (!check.open(scene)) {
            all.push_back(scene + ": did not open");
            continue;
        }
        check.waitReady(15000);
        // Each moment is of the scene opened: a page that turned too early
        // would have the next lesson checked in its place.
        const auto at = [&](const std::string& moment) {
            if (check.h().engine().scenes().current() != scene) {
                all.push_back(scene + " " + moment + ": the page turned before the check");
                return;
            }
            const bool contrast = moment == "midtask" && c.screen == 0;
            for (auto& f : check.faults(moment, true, contrast)) all.push_back(f);
            check.shot(scene + "-" + moment);
        };
        check.waitQuestionShown(2000);
        at("question");
        check.h().wait(2500);
        if (check.lesson() && check.lesson()->decided()) {
            // A lesson the child only watches: it won while it was looked at.
            check.shot(scene + "-win");
            continue;
        }
        at("midtask");
        // The win only for the eye (the contact sheet): things fly off and
        // the page slides there, on purpose. Reached also without pictures,
        // so the lessons after it draw what they drew for the sheet.
        if (check.reachWin(scene, 600, 60000)) check.shot(scene + "-win");
    }
    expectNoFaults(all);
}

std::vector<Case> cases() {
    std::vector<Case> out;
    for (const auto& [category, rows] : Ranlevel::lessonTable())
        for (int s = 0; s < int(std::size(kScreens)); ++s) out.push_back({category, s});
    return out;
}

INSTANTIATE_TEST_SUITE_P(All, LessonLayout, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             return i.param.category + "_" + kScreens[i.param.screen].name;
                         });

// What the child's taps bring stays in view: in each lesson of these
// categories, on the stage, the first three things that take touches tapped
// one after another, each tap looked at 1.2 s later (a row of numbers shown,
// a basket come to the middle, a piece flown home). What the taps put
// together (fruits dropped into a basket) may lie on one another. A fresh
// app for each lesson: a lesson won by these taps earns a sticker, whose
// reward would stand over the next one.
class LessonLayoutAfterTaps : public ::testing::TestWithParam<std::string> {};

TEST_P(LessonLayoutAfterTaps, WhatATapBringsStaysInView) {
    std::vector<std::string> all;
    for (const auto& scene : lessonScenes(GetParam())) {
        LayoutCheck check(kScreens[0]);
        if (!check.rendering()) GTEST_SKIP() << "no renderer";
        if (!check.open(scene)) {
            all.push_back(scene + ": did not open");
            continue;
        }
        check.waitReady(15000);
        for (std::size_t k = 0; k < 3; ++k) {
            check.waitReady(15000);
            Lesson* l = check.lesson();
            if (!l || l->decided() || check.h().engine().scenes().current() != scene) break;
            const auto items = check.touchables();
            if (k >= items.size()) break;
            check.h().tap(items[k].b.centerX(), items[k].b.centerY());
            check.h().wait(1200);
            l = check.lesson();
            if (!l || l->decided() || check.h().engine().scenes().current() != scene) break;
            const std::string moment = "tap" + std::to_string(k + 1);
            for (auto& f : check.faults(moment, false)) all.push_back(f);
            check.shot(scene + "-" + moment);
        }
    }
    expectNoFaults(all);
}

INSTANTIATE_TEST_SUITE_P(All, LessonLayoutAfterTaps, ::testing::ValuesIn(kCategoryNames),
                         categoryParamName);

// A sweep for the eye (LUMEKO_TAP_SWEEP=<categories, comma separated>): each
// lesson's items tapped one by one, a picture and the layout's faults after
// each tap, and every tap that brought no sound.
TEST(TapSweep, EachTapOfEachLesson) {
    const auto scenes = sweptScenes("LUMEKO_TAP_SWEEP");
    if (scenes.empty()) GTEST_SKIP() << "a sweep for the eye";
    std::vector<std::string> all;
    {
        LayoutCheck check(kScreens[0]);
        if (!check.rendering()) GTEST_SKIP() << "no renderer";
        for (const auto& scene : scenes) {
            if (!check.open(scene)) continue;
            check.waitReady(15000);
            // Some lessons' items take taps only once they come in (bubbles
            // rising from below the stage): a few seconds for the first.
            auto items = check.touchables();
            for (int t = 0;
                 t < 150 && items.empty() && check.lesson() && !check.lesson()->decided(); ++t) {
                check.h().wait(lk::Clock::kFrameMs);
                items = check.touchables();
            }
            for (std::size_t k = 0; k < items.size() && k < 6; ++k) {
                if (check.h().engine().scenes().current() != scene) break;
                Lesson* l = check.lesson();
                if (!l || l->decided()) break;
                check.waitReady(15000);
                // The list again: the lesson may have moved or hidden its items.
                auto now = check.touchables();
                if (k >= now.size()) break;
                const lk::Bounds b = now[k].b;
                const std::size_t heard = check.h().played.size();
                check.h().tap(b.centerX(), b.centerY());
                check.h().wait(1200);
                if (check.h().played.size() == heard)
                    all.push_back(scene + " tap " + std::to_string(k + 1) + " on " + now[k].what +
                                  " " + box(b) + ": no sound");
                if (check.h().engine().scenes().current() != scene) break;
                for (auto& f : check.faults("tap" + std::to_string(k + 1))) all.push_back(f);
                check.shot(scene + "-tap" + std::to_string(k + 1));
            }
        }
    }
    std::string msg;
    for (const auto& f : all) msg += f + "\n";
    std::cout << msg;
}

// A sweep for the eye (LUMEKO_REMOTE_SWEEP=<categories, comma separated>) on
// the TV platform: each lesson walked by the remote's right button over every
// item it offers, then a select, with a picture at each step, and where the
// focus mark falls on nothing, on a hidden or covered item, or jumps against
// the way the button points; and items that take taps the walk never reaches
// (never offered to the remote, or offered but passed over).
TEST(RemoteSweep, EachFocusStepOfEachLesson) {
    const auto scenes = sweptScenes("LUMEKO_REMOTE_SWEEP");
    if (scenes.empty()) GTEST_SKIP() << "a sweep for the eye";
    std::vector<std::string> all;
    for (const auto& scene : scenes) {
        LayoutCheck check(kScreens[0], "tvos");
        if (!check.rendering()) GTEST_SKIP() << "no renderer";
        if (!check.open(scene)) continue;
        check.waitReady(15000);
        check.h().wait(300);
        auto* pc = presetControls(check.h().app());
        Control& c = check.h().app().control();
        // Some lessons offer their items a little after they take taps.
        for (int t = 0; t < 100 && (!pc->hasList() || pc->focusObjects().empty()); ++t)
            check.h().wait(lk::Clock::kFrameMs);
        auto press = [&](const std::string& b) {
            pc->controllers().pressButton(b);
            check.h().wait(400);
        };
        auto look = [&](const std::string& moment) {
            const auto objs = pc->focusObjects();
            auto f = pc->focused();
            std::string where = scene + " " + moment + ": ";
            if (!pc->hasList() || objs.empty()) return;
            if (!f) {
                // The mark is hidden while nothing offered is in sight.
                const bool seen = std::any_of(objs.begin(), objs.end(),
                                              [&](const auto& o) { return o && pc->inSight(*o); });
                if (seen)
                    all.push_back(where + "focus on no item (index " +
                                  std::to_string(pc->focusIndex()) + " of " +
                                  std::to_string(objs.size()) + ") with one in sight");
                return;
            }
            const std::string what = describe(*f);
            const lk::Bounds b = drawn(*f);
            if (!f->worldVisible() || f->worldAlpha() <= 0.02 || area(b) <= 4)
                all.push_back(where + "focus on a hidden or empty " + what + " " + box(b));
            else if (area(intersect(b, {0, 0, 800, 480})) < area(b) * 0.5)
                all.push_back(where + "focus off the stage " + what + " " + box(b));
            // What the bar hides is the layer's own rule, so that the mark
            // and this sweep judge it alike.
            if (pc->hiddenByBar(*f))
                all.push_back(where + "focused " + what + " " + box(b) + " under " +
                              describe(*c.title));
            const lk::DisplayObject* covers[] = {c.sh ? c.sh->obj.get() : nullptr,
                                                 c.tumbi ? c.tumbi->group.get() : nullptr};
            for (auto* bl : covers)
                if (bl && bl->worldVisible() && bl->worldAlpha() > 0.05 &&
                    area(intersect(b, drawn(*bl))) > 0 && coveredShare(*f, b, bl) > kTenth)
                    all.push_back(where + "focused " + what + " " + box(b) + " under " +
                                  describe(*bl));
        };
        std::set<const lk::DisplayObject*> reached, offered;
        auto noteOffered = [&] {
            for (const auto& o : pc->focusObjects()) offered.insert(o.get());
        };
        noteOffered();
        look("start");
        // The item marked before the press and the list it stood in.
        lk::DisplayPtr last;
        std::vector<lk::DisplayPtr> lastList;
        // Once round the whole list (which a lesson may offer anew while it
        // plays, with items come and gone), and for some seconds at least,
        // so that items that come in while the child walks are met too.
        for (std::size_t k = 0;
             k < std::max<std::size_t>(pc->focusObjects().size() + 1, 12) && k < 40; ++k) {
            // A lesson the child only watches may turn its page meanwhile.
            if (check.h().engine().scenes().current() != scene) break;
            if (auto f = pc->focused()) {
                reached.insert(f.get());
                const auto list = pc->focusObjects();
                const auto from = std::find(list.begin(), list.end(), last);
                const auto to = std::find(list.begin(), list.end(), f);
                if (last && last != f && list == lastList && from < to &&
                    againstPress("right", last->contentBounds(), f->contentBounds()))
                    all.push_back(scene + " right" + std::to_string(k) +
                                  ": focus went against the press to " + describe(*f) + " " +
                                  box(drawn(*f)));
                last = f;
                lastList = list;
            }
            check.shot(scene + "-r" + std::to_string(k));
            press("right");
            noteOffered();
            look("right" + std::to_string(k + 1));
        }
        auto related = [](const std::set<const lk::DisplayObject*>& in,
                          const lk::DisplayObject* o) {
            if (in.count(o)) return true;
            for (auto* r : in)
                if (isAncestor(r, o) || isAncestor(o, r)) return true;
            return false;
        };
        if (check.h().engine().scenes().current() != scene) continue;
        for (const auto& it : check.touchables())
            if (it.touch && !related(reached, it.obj))
                all.push_back(scene + ": " + it.what + " " + box(it.b) + " takes taps but " +
                              (related(offered, it.obj)
                                   ? "the walk round the remote's list never lands on it"
                                   : "is never offered to the remote"));
        for (int k = 0; k < 3; ++k) {
            Lesson* l = check.lesson();
            if (!l || l->decided() || check.h().engine().scenes().current() != scene) break;
            // The next item may come out a while after the last was chosen:
            // a select with nothing offered is no select on an item.
            for (int t = 0; t < 90 && !pc->focusedItem(); ++t) check.h().wait(lk::Clock::kFrameMs);
            const lk::DisplayPtr on = pc->focusedItem();
            if (!on) break;
            const std::size_t heard = check.h().played.size();
            press("select");
            check.waitReady(15000);
            check.h().wait(300);
            if (check.h().played.size() == heard)
                all.push_back(scene + " select" + std::to_string(k + 1) + " on " + describe(*on) +
                              ": no sound");
            if (check.h().engine().scenes().current() != scene) break;
            look("select" + std::to_string(k + 1));
            check.shot(scene + "-s" + std::to_string(k + 1));
            press("right");
            look("select" + std::to_string(k + 1) + "-right");
        }
    }
    std::string msg;
    for (const auto& f : all) msg += f + "\n";
    std::cout << msg;
}

// What a lesson shows once it takes taps: each picture's file and where it
// lies, in drawing order.
std::vector<std::string> shownPictures(LayoutCheck& check) {
    std::vector<std::string> out;
    Lesson* l = check.lesson();
    if (!l) return out;
    forEachShown(l->group(), [&](const lk::DisplayObject& o) {
        if (!o.fileImage.empty()) out.push_back(o.fileImage + " " + box(o.contentBounds()));
    });
    return out;
}

// A lesson draws the same whether the check opens it alone or after another
// lesson (whose page built it ahead with that lesson's draws): a fault the
// check finds in it shows again when it is checked alone.
TEST(LayoutCheckDraws, ALessonDrawsTheSameAloneAsAfterAnother) {
    const std::pair<const char*, const char*> kCases[] = {
        {"script.puzzles.learn2", "script.puzzles.learn1"},
        {"script.puzzles.learn1", "script.puzzles.learn6"},
        {"script.verbs_nouns.learn62", "script.verbs_nouns.learn48"},
    };
    for (const auto& [before, scene] : kCases) {
        SCOPED_TRACE(std::string(scene) + " after " + before);
        LayoutCheck alone(kScreens[0]);
        if (!alone.rendering()) GTEST_SKIP() << "no renderer";
        ASSERT_TRUE(alone.open(scene));
        alone.waitReady(15000);
        const auto first = shownPictures(alone);

        LayoutCheck after(kScreens[0]);
        ASSERT_TRUE(after.open(before));
        after.waitReady(15000);
        after.h().wait(2500);
        ASSERT_TRUE(after.open(scene));
        after.waitReady(15000);
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(first, shownPictures(after));
    }
}

// The shell screens, each a while after it opened, on every screen; the
// settings on the TV platform also with every row focused (the focused row
// grows).
class ShellLayout : public ::testing::TestWithParam<int> {};

TEST_P(ShellLayout, EveryScreenClean) {
    const ScreenModel& screen = kScreens[GetParam()];
    std::vector<std::string> all;
    for (const std::string platform : {"linux", "tvos"}) {
        LayoutCheck check(screen, platform);
        if (!check.rendering()) GTEST_SKIP() << "no renderer";
        std::vector<std::string> scenes = {kMenuScene, kSelectGradeScene, kSettingsScene,
                                           kStickerScene, kMoreAppsScene};
        for (const auto& scene : scenes) {
            if (!check.open(scene)) {
                all.push_back(scene + " " + platform + ": did not open");
                continue;
            }
            check.h().wait(1500);
            for (auto& f : check.faults(platform)) all.push_back(f);
            check.shot(scene + "-" + platform);
            if (platform == "tvos" && scene == kSettingsScene) {
                for (int row = 0; row < 4; ++row) {
                    check.h().key("down");
                    check.h().wait(600);
                    for (auto& f : check.faults("tvos-row" + std::to_string(row + 1)))
                        all.push_back(f);
                }
            }
        }
    }
    expectNoFaults(all);
}

INSTANTIATE_TEST_SUITE_P(All, ShellLayout, ::testing::Range(0, int(std::size(kScreens))),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(kScreens[i.param].name);
                         });

}  // namespace
}  // namespace lumeko::fixtures
