// The gallery of `func` and `trace`: every builder and effect on a few
// pages, shot at the moments worth seeing.
#include "gallery.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "framework/content.hpp"
#include "framework/func.hpp"
#include "framework/global.hpp"
#include "framework/lib/animation.hpp"
#include "framework/lib/movieludra.hpp"
#include "framework/trace.hpp"
#include "platform/display/assets.hpp"
#include "platform/display/image.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "platform/system/log.hpp"

namespace lumeko {

namespace {

// What the builders need, made for the gallery alone.
struct GalleryWorld {
    // Members are built in the order they are declared below, so the global state and the
    // animation exist before func and trace take them. func receives the address of content while
    // the tables are still empty. The body then fills that same object, so the pointer stays good.
    explicit GalleryWorld(lk::Engine& e)
        : engine(e),
          animation(e.motion(), global),
          movieludra(e.motion(), [](const std::string& f, double w,
                                    double h) { return lk::Image::create(f, w, h); }),
          // No sounds: the gallery is for looking.
          func(e.motion(), global, animation, nullptr, &content),
          trace(e.motion(), global, animation) {
        // A fixed seed, so that what is drawn from this generator comes out the same on every run
        // and shots can be compared.
        global.random.seed(3);
        try {
            // Without tables the gallery still runs: colorNamed falls back to white and the loop
            // over the shape names in pageShapes has nothing to walk.
            content = ContentTables::loadFromPack(lk::Assets::root());
        } catch (const std::exception& ex) {
            lk::Log::error(std::string("gallery: no content tables: ") + ex.what());
        }
        func.setMovieLudra(&movieludra);
    }

    // Borrowed from the caller, and must outlive this world. The order of the fields below
    // matters: func holds the addresses of content and movieludra, which are declared before it
    // and so are destroyed after it. For the same reason a world must stay where it was built.
    lk::Engine& engine;
    Global global;
    Animation animation;
    ContentTables content;
    MovieLudra movieludra;
    Func func;
    Trace trace;
};

// The first row with the name wins. An unknown name gives opaque white, so a missing colour shows
// as an untinted object and does not stop the page.
Rgb colorNamed(const ContentTables& c, const std::string& name) {
    for (const auto& row : c.color)
        if (row.name == name) return {row.rgb[0], row.rgb[1], row.rgb[2], 1};
    return {1, 1, 1, 1};
}

// Scales obj (on top of its own scale) so that its box fits w x h, and puts
// the centre of its box on (cx, cy) of the page.
void fit(lk::Group& page, const lk::DisplayPtr& obj, double cx, double cy, double w, double h) {
    // Inserted before measuring, so that the bounds are those of the object in its final parent.
    page.insert(obj);
    const lk::Bounds b = obj->contentBounds();
    // An empty box would divide by zero; such an object keeps its scale and is only moved.
    if (!b.isEmpty()) {
        // The smaller ratio keeps the proportions. A box of 340 x 112 put into 170 x 112 gives
        // min(0.5, 1) = 0.5; one of 85 x 28 gives min(2, 4) = 2, so small objects are enlarged.
        const double k = std::min(w / b.width(), h / b.height());
        obj->xScale *= k;
        obj->yScale *= k;
    }
    // Measured again, because scaling moves the box centre whenever the object's origin is not in
    // its middle. The shift is relative: a centre found at 130 and wanted at 100 takes 30 off x.
    // This counts on the page itself being neither moved nor scaled.
    const lk::Bounds s = obj->contentBounds();
    obj->x += cx - s.centerX();
    obj->y += cy - s.centerY();
}

// The caption colour of the current page. newPage sets it and caption reads it, so a page's
// captions have to be made after its own newPage and before the next one.
lk::Color gInk{0.1, 0.15, 0.3, 1};

void caption(lk::Group& page, const std::string& text, double x, double y, double size = 15) {
    auto t = lk::Text::create({.text = text, .fontSize = size, .color = gInk});
    t->x = x;
    t->y = y;
    page.insert(t);
}

// Builds the page already inserted in the view. The backdrop goes in first because later children
// are drawn over it, and the ink is chosen before the title is written with it.
lk::GroupPtr newPage(lk::Group& view, const std::string& title, lk::Color bg) {
    auto page = lk::Group::create();
    auto back = lk::Rect::create(400, 240, 800, 480);
    back->setFillColor(bg);
    // Half of the largest sum, 3, is the limit: the effects page adds up to 0.72 and gets light
    // ink, the builders page to 2.89 and gets dark ink.
    const bool dark = bg.r + bg.g + bg.b < 1.5;
    gInk = dark ? lk::Color{0.95, 0.95, 1, 1} : lk::Color{0.1, 0.15, 0.3, 1};
    page->insert(back);
    caption(*page, title, 400, 16, 20);
    view.insert(page);
    return page;
}

// A cell of a 4 x 3 grid (200 x 150 each, below the title).
struct Cell {
    double cx, cy;
};
// Gives the centre of a cell, counting from 0: column 3, row 2 is (700, 400), the last cell on the
// 800 x 480 stage.
Cell cell(int col, int row) {
    return {100.0 + 200 * col, 100.0 + 150 * row};
}

// The object's box reaches from 64 above the cell's centre to 48 below it, and the label sits at
// 62 below, so both stay inside the 75 that a cell has on either side.
void put(lk::Group& page, const lk::DisplayPtr& obj, int col, int row, const std::string& label) {
    const Cell c = cell(col, row);
    fit(page, obj, c.cx, c.cy - 8, 170, 112);
    caption(page, label, c.cx, c.cy + 62);
}

// --- pages --------------------------------------------------------------------------

void pageBuilders(GalleryWorld& w, lk::Group& view) {
    Func& f = w.func;
    auto page = newPage(view, "func builders", {0.93, 0.96, 1, 1});
    put(*page, f.c_bang2({.color = Rgb{0.96, 0.98, 0.9, 1}}), 0, 0, "c_bang2 (near-white face)");
    put(*page, f.c_khungpic("apple"), 1, 0, "c_khungpic apple (closed)");
    auto open = f.c_khungpic("ball");
    open->show(0);
    put(*page, open, 2, 0, "c_khungpic ball (open)");
    put(*page, f.c_bubble(5), 3, 0, "c_bubble(5)");

    put(*page, f.c_balloon(), 0, 1, "c_balloon");
    auto hammer = f.c_bua();
    // Both parts get full alpha by hand, whatever the builder gave them, so that a still shot
    // shows them without playing dap() as pageEffects does.
    hammer->obj->alpha = 1;
    hammer->eff->alpha = 1;
    put(*page, hammer, 1, 1, "c_bua (hammer + marker shown)");
    put(*page, f.c_hand(), 2, 1, "c_hand");
    auto bird = f.c_sticker();
    bird->obj->alpha = 1;
    put(*page, bird, 3, 1, "c_sticker (sticker shown)");

    put(*page, f.c_color(colorNamed(w.content, "red")), 0, 2, "c_color red");
    put(*page, f.c_color(colorNamed(w.content, "blue")), 1, 2, "c_color blue");
    // The four quarters of one puzzle, each tinted.
    auto puzzle = lk::Group::create();
    // The pieces count from 1 and this list from 0, hence k - 1: piece 1 is yellow and piece 4
    // orange.
    const char* tints[4] = {"yellow", "green", "pink", "orange"};
    for (int k = 1; k <= 4; ++k) {
        auto q = f.c_maskmau(k);
        q->setColor(colorNamed(w.content, tints[k - 1]));
        // The hit squares, shown for the gallery: one in each quarter.
        q->obj2->setFillColor(colorNamed(w.content, tints[k - 1]));
        // Partly transparent, so the tinted piece stays visible through its square.
        q->obj2->alpha = 0.45;
        puzzle->insert(q);
    }
    // The four are fitted as one group. Fitting each alone would scale and centre them separately
    // and lose their places relative to each other.
    put(*page, puzzle, 2, 2, "c_maskmau 1..4 (hit squares shown)");
    put(*page, f.c_body("head"), 3, 2, "c_body head (5 points)");
}

void pageShapes(GalleryWorld& w, lk::Group& view) {
    Func& f = w.func;
    auto page = newPage(view, "c_shape, c_body", {1, 0.97, 0.92, 1});
    const char* colours[8] = {"red",  "orange", "yellow", "green",
                              "blue", "purple", "pink",   "black"};
    // Stops at eight shapes, which fill the two upper rows (i = 5 lands in column 1, row 1), or
    // earlier when the table is shorter. The third row is kept for the four below.
    for (int i = 0; i < 8 && i < int(w.content.shape.size()); ++i) {
        const std::string& name = w.content.shape[std::size_t(i)];
        put(*page, f.c_shape(name, {.color = colorNamed(w.content, colours[i])}), i % 4, i / 4,
            "c_shape " + name);
    }
    put(*page, f.c_shape("heart"), 0, 2, "c_shape default tint");
    put(*page, f.c_body("arm"), 1, 2, "c_body arm (3 points)");
    put(*page, f.c_body("leg"), 2, 2, "c_body leg (3 points)");
    put(*page, f.c_color(), 3, 2, "c_color white");
}

void pageDrawShapes(GalleryWorld& w, lk::Group& view) {
    Func& f = w.func;
    auto page = newPage(view, "c_drawShape on c_bang2 boards", {0.92, 1, 0.94, 1});
    const char* names[4] = {"rectangle", "square", "triangle", "circle"};
    for (int i = 0; i < 4; ++i) {
        // A 2 x 2 layout: i = 3 gives (600, 350). The rows are 210 apart and the boards at most
        // 190 high, so they do not overlap.
        const double cx = 200 + 400 * (i % 2), cy = 140 + 210 * (i / 2);
        fit(*page, f.c_bang2({.color = Rgb{0.97, 0.97, 0.94, 1}}), cx, cy, 360, 190);
        auto d = f.c_drawShape(names[i]);
        // Not every shape has the arm; gl is null for those and they are shown as built.
        if (d->gl) {
            d->gl->alpha = 0.7;     // the turning arm, shown for the gallery
            d->gl->rotation = 120;  // resting on point 3
            const lumeko::Point p = d->pencilPlace(2);
            d->cove->x = p.x;
            d->cove->y = p.y;
        }
        // Fitted after the arm and cove are placed, so their final positions count in the box. The
        // smaller size leaves the board visible around the drawing.
        fit(*page, d, cx, cy, 300, 160);
        caption(*page,
                std::string("c_drawShape ") + names[i] + " (" + std::to_string(d->len) + " points)",
                cx, cy + 92);
    }
}

// Only builds the page. The runs are handed back through later, for the caller to start once
// everything stands in its place.
void pageTrains(GalleryWorld& w, lk::Group& view, std::vector<std::function<void()>>& later) {
    Func& f = w.func;
    auto page = newPage(view, "c_train (reward) and c_train2 (carrier) running", {0.9, 0.97, 1, 1});
    auto upper = lk::Group::create();
    // Everything inside is placed in doubled coordinates: x = 1600, y = 250 is (800, 125) on the
    // page, at its right edge.
    upper->xScale = upper->yScale = 0.5;
    page->insert(upper);
    auto reward = f.c_train();
    upper->insert(reward);
    reward->x = 1600;
    reward->y = 250;
    caption(*page, "c_train, speed 4", 400, 210);

    auto lower = lk::Group::create();
    lower->xScale = lower->yScale = 0.5;
    page->insert(lower);
    auto carrier = f.c_train2();
    lower->insert(carrier);
    carrier->x = 1600;
    carrier->y = 700;
    std::vector<lk::DisplayRef> items;
    const char* shapes[3] = {"star", "heart", "circle"};
    for (int i = 0; i < 3; ++i) {
        auto s = f.c_shape(shapes[i], {.color = colorNamed(w.content, i == 0   ? "yellow"
                                                                      : i == 1 ? "red"
                                                                               : "blue")});
        lower->insert(s);
        // The items share the carrier's parent, so its x can be used directly. They stand at 1440,
        // 1600 and 1760, which is 80 apart on the page.
        s->x = carrier->x + 160 * (i - 1);
        s->y = 560;
        items.push_back(s);
    }
    caption(*page, "c_train2 carrying three items", 400, 460);
    // Captured by value, since the locals are gone by the time this is called.
    later.push_back([reward, carrier, items] {
        reward->run(-160, {.speed = 4});
        carrier->stop();
        carrier->run(-800, {.obj = items});
    });
}

// The effects are started while the page is being built, so the times of both shots in runGallery
// count from here.
void pageEffects(GalleryWorld& w, lk::Group& view) {
    Func& f = w.func;
    auto page =
        newPage(view, "effects: doTouch, explosions, box star, pops, hammer", {0.2, 0.22, 0.3, 1});
    const char* imgs[4] = {"star1", "star3", "eff1", "eff2"};
    for (int i = 0; i < 4; ++i) {
        page->insert(f.doTouch({100.0 + 200 * i, 110}, {.img = imgs[i], .len = 40, .sl = 4}));
        caption(*page, std::string("doTouch ") + imgs[i], 100.0 + 200 * i, 175);
    }
    page->insert(f.eff_explosion({100, 290}));
    caption(*page, "eff_explosion", 100, 360);
    auto box = lk::Rect::create(300, 320, 70, 50);
    box->setFillColor({0.8, 0.55, 0.3, 1});
    page->insert(box);
    // Inserted after the box, so they are drawn over it.
    for (int i = 0; i < 3; ++i) page->insert(f.eff_openBox(*box, {.len = 20}));
    caption(*page, "eff_openBox x3", 300, 360);
    auto balloon = f.c_balloon();
    fit(*page, balloon, 500, 290, 120, 110);
    // Called after fit, so the size is taken from the balloon as built, before its effect begins.
    // The bubble below follows the same order.
    balloon->no();
    caption(*page, "c_balloon no()", 500, 360);
    auto hammer = f.c_bua();
    page->insert(hammer);
    hammer->x = 700;
    hammer->y = 280;
    hammer->dap();
    caption(*page, "c_bua dap()", 700, 360);
    auto bubble = f.c_bubble(7);
    fit(*page, bubble, 100, 430, 80, 70);
    bubble->no();
    caption(*page, "c_bubble no()", 170, 440);
    page->insert(f.eff_mulExplosion());
    caption(*page, "eff_mulExplosion (whole stage)", 560, 440);
}

void pageTrace(GalleryWorld& w, lk::Group& view) {
    auto page = newPage(view, "trace: alphabet \"a\" and number 3", {1, 1, 0.96, 1});
    auto a = w.trace.alphabet("a", {.color = Rgb{1, 0.4, 0, 1}});
    auto three = w.trace.number(3, {.color = Rgb{0, 0.5, 1, 1}});
    // The two boxes span x from 30 to 390 and from 410 to 770, side by side without touching.
    fit(*page, a, 210, 250, 360, 360);
    fit(*page, three, 590, 250, 360, 360);
    a->play();
    three->play();
}

// Every letter and digit written at once, to check the point tables against
// their guides.
void pageTraceTable(GalleryWorld& w, lk::Group& view) {
    auto page = newPage(view, "trace: every letter and digit", {1, 1, 1, 1});
    std::vector<std::string> keys;
    for (char c = 'a'; c <= 'z'; ++c) keys.push_back(std::string(1, c));
    for (char c = '0'; c <= '9'; ++c) keys.push_back(std::string(1, c));
    const Rgb tints[4] = {
        {1, 0.3, 0.2, 1}, {0.1, 0.6, 1, 1}, {0.2, 0.75, 0.3, 1}, {0.8, 0.3, 0.9, 1}};
    // The 36 keys fill 9 columns by 4 rows exactly. The last one, i = 35, is in column 8, row 3,
    // centred on (752, 412).
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The keys are only lower-case letters and digits, and digits come before letters in the
        // character set, so one comparison tells them apart.
        const bool digit = keys[i][0] <= '9';
        TraceOptions o{.color = tints[i % 4], .time = 0};
        auto g = digit ? w.trace.number(keys[i][0] - '0', o) : w.trace.alphabet(keys[i], o);
        const double cx = 48 + 88.0 * double(i % 9), cy = 88 + 108.0 * double(i / 9);
        fit(*page, g, cx, cy, 86, 100);
        g->play();
    }
}

}  // namespace

int runGallery(lk::Engine& engine, const std::string& shotsDir) {
    // A folder that cannot be made does not throw here; the screenshots then fail and are counted.
    std::error_code ec;
    std::filesystem::create_directories(shotsDir, ec);
    lk::SceneManager& scenes = engine.scenes();
    // Registered once only, so the gallery can be run again on the same engine.
    if (!scenes.isRegistered("tools.gallery"))
        scenes.registerScene("tools.gallery", lk::SceneCallbacks{});
    scenes.goTo("tools.gallery");
    // Ends the transition at once, so the scene is in place before its view is used.
    scenes.finishTransition();
    lk::Scene* scene = scenes.scene("tools.gallery");
    if (!scene) return 1;

    // Lives across all pages, because the objects on them were made by its func and trace.
    GalleryWorld world(engine);
    int failed = 0;
    auto shot = [&](const std::string& name) {
        const std::string path =
            (std::filesystem::path(shotsDir) / ("gallery-" + name + ".png")).string();
        // A failed shot is counted and the walk goes on, so one run reports on every page.
        if (!engine.screenshot(path)) ++failed;
        lk::Log::info("gallery shot " + path);
    };
    // Has to run between pages, or the next one would be drawn over what is left of the last. The
    // first child is removed until none remains, as the list shrinks with each removal.
    auto clearPage = [&] {
        world.global.sweep();
        while (scene->view().numChildren() > 0) scene->view().child(0)->removeSelf();
        engine.advance(100);
    };

    pageBuilders(world, scene->view());
    engine.advance(100);
    shot("builders");
    clearPage();

    pageShapes(world, scene->view());
    engine.advance(100);
    shot("shapes");
    clearPage();

    pageDrawShapes(world, scene->view());
    engine.advance(100);
    shot("drawshapes");
    clearPage();

    std::vector<std::function<void()>> start;
    pageTrains(world, scene->view(), start);
    // Started only now, with the page complete, so the 1400 ms below are all running time.
    for (auto& s : start) s();
    engine.advance(1400);
    shot("trains");
    clearPage();

    pageEffects(world, scene->view());
    engine.advance(120);
    shot("effects-early");
    // Added to the 120 ms already passed, this puts the late shot 600 ms after the effects began.
    engine.advance(480);
    shot("effects-late");
    clearPage();

    pageTrace(world, scene->view());
    engine.advance(2500);
    shot("trace-writing");
    // The second shot comes 8500 ms after play(), on the same page and without a restart.
    engine.advance(6000);
    shot("trace-done");
    clearPage();

    pageTraceTable(world, scene->view());
    engine.advance(8000);
    shot("trace-table");
    clearPage();
    return failed;
}

}  // namespace lumeko
