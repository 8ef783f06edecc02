/*
 * Hides a random word's picture under up to four quarters of different colours and reveals it
 * piece by piece. buildContent chooses the word, picture and colours, and start brings the
 * quarters in one after another before it shows the picture. Taps and autoSolve both remove
 * quarters through uncover and end in finale, which says the word and wins. A quarter takes a tap
 * only while armed, and gone keeps the solver from playing it again.
 */
#include "lessons/verbs_nouns/colour_cover.hpp"

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/verbs_nouns/kit.hpp"

namespace lumeko::lessons::verbs_nouns {

ColourCover::ColourCover(App& a, LessonInfo info) : Lesson(a, std::move(info)) {
    askWith("", 26);
}

lk::GroupPtr ColourCover::buildScenery() {
    auto g = lk::Group::create();
    g->insert(app.func().whiteBoard(400, 240, false, 1.0));
    return g;
}

lk::GroupPtr ColourCover::buildContent() {
    auto view = lk::Group::create();
    Global& g = global();
    Random& rnd = g.random;
    // One draw selects both the word list and its variant list; the two must stay in step, or a
    // word would be checked against another category's variants.
    const int c = rnd.range(0, 2);
    const WordList& list = c == 0 ? g.fruit : c == 1 ? g.animal : g.item;
    const WordList& variants = c == 0   ? fruitVariants()
                               : c == 1 ? animalVariants()
                                        : itemVariants();
    word_ = pick(rnd, list);
    // The word's own sound, apart from the colours' (a word may be a colour's name).
    wordSound_ = loadSound("vocabulary/" + word_);
    obj_ = lk::Group::create();
    obj_->name = word_;
    pic_ = scaledPicture(drawPicture(g, word_, variants).file);
    obj_->insert(pic_);
    view->insert(obj_);

    auto garr = lk::Group::create();
    std::vector<ColorRow> colours;
    for (const ColorRow& row : g.color)
        if (row.name != "white") colours.push_back(row);
    arr_.clear();
    count_ = 0;
    for (int k = 1; k <= 4 && !colours.empty(); ++k) {
        const std::size_t at = std::size_t(rnd.range(0, int(colours.size()) - 1));
        // Copied, not referenced, because the erase on the next line would leave a reference
        // pointing at another row or past the end.
        const ColorRow row = colours[at];
        colours.erase(colours.begin() + std::ptrdiff_t(at));
        Quarter q;
        q.colour = row.name;
        q.piece = app.func().c_maskmau(k);
        // The piece's picture lies in its own quarter, over its hit square,
        // so that the four pieces tile the cover.
        const Point off = funcrules::maskmauHitOffset(k);
        q.piece->obj1->x = off.x;
        q.piece->obj1->y = off.y;
        app.func().ScalseObj(*q.piece);
        q.piece->setColor(Rgb{row.rgb[0], row.rgb[1], row.rgb[2], 1});
        q.piece->name = row.name;
        // Quarters 1 and 4 use the left side, 2 and 3 the right. The same effect name serves show
        // in start and hide in uncover.
        q.eff = (k == 1 || k == 4) ? "leftAlpha" : "rightAlpha";
        q.sound = loadShared(row.name, "color/" + row.name);
        garr->insert(q.piece);
        const std::size_t i = arr_.size();
        // The touch is on the hit square obj2, while obj1, moved above, is the picture that is
        // seen.
        onTouchBegan(*q.piece->obj2, [this, i] { return onTap(i); });
        arr_.push_back(std::move(q));
    }
    view->insert(garr);
    // Measured after both the picture and the cover are in, so the larger of them counts. A height
    // of 300 puts the view at y = 240 - 24 = 216.
    const lk::Bounds b = view->contentBounds();
    view->x = 400;
    view->y = 240 - 0.08 * b.height();
    fadeOutOnLeave({.name = "toSmall", .length = 300, .what = {obj_}});
    return view;
}

void ColourCover::start() {
    count_ = 0;
    obj_->alpha = 0;
    for (std::size_t k = 0; k < arr_.size(); ++k) {
        arr_[k].piece->alpha = 0;
        arr_[k].armed = false;
        arr_[k].gone = false;
        // Four quarters start at 100, 350, 600 and 850 ms, and the picture appears at 1100. Until
        // then it stays at alpha 0, so it does not show through before it is covered.
        after(100 + 250.0 * double(k), [this, k] {
            app.animation().show(arr_[k].piece, {.name = arr_[k].eff, .time = 200, .len = 100});
            arr_[k].armed = true;
        });
    }
    after(100 + 250.0 * double(arr_.size()), [this] {
        obj_->alpha = 1;
        ready();
        // The hit squares are all but invisible: the frame marks the focused one.
        std::vector<lk::DisplayPtr> items;
        for (auto& q : arr_) items.push_back(q.piece->obj2);
        offerToRemote(items, {.typeView = "lineChoice"});
    });
}

// Leaves the sound to the caller, since a tap needs a callback at its end and the solver does not.
// The returned length lets onTap time the finale.
double ColourCover::uncover(Quarter& q) {
    q.gone = true;
    app.audio().stop(6);
    click();
    app.animation().hide(q.piece, {.name = q.eff});
    return lk::Audio::getDuration(q.sound);
}

bool ColourCover::onTap(std::size_t k) {
    Quarter& q = arr_[k];
    if (!q.armed || !acceptTouch()) return false;
    q.armed = false;
    ++count_;
    const bool last = count_ >= int(arr_.size());
    control().hideMenu(true);
    const double len = uncover(q);
    // The last quarter asks for no further tap; its finale is scheduled below from the length of
    // the colour's name.
    playSound(q.sound, 6, [this, last] {
        if (last) return;
        takeNextTap();
    });
    if (last) {
        finalAnswer();
        after(len, [this] { finale(); });
    }
    return true;
}

void ColourCover::finale() {
    playSound(global().audio.get("ting1"));
    sparkleAt(obj_, tapBurst());
    const double len = playSound(wordSound_, 4);
    // The win starts when the pulse ends, and takes the length of the word as its second delay.
    app.animation().doScale(obj_, {.onComplete = bind([this, len] { win(0, len); })});
}

// Each remaining quarter starts when the colour before it has been said. Two left, of 700 and 900
// ms, start at 10 and 710, and the finale follows at 1610.
void ColourCover::autoSolve() {
    double t = 10;
    for (std::size_t k = 0; k < arr_.size(); ++k) {
        if (arr_[k].gone) continue;
        arr_[k].armed = false;
        after(t, [this, k] {
            uncover(arr_[k]);
            playSound(arr_[k].sound, 6);
        });
        t += lk::Audio::getDuration(arr_[k].sound);
    }
    after(t, [this] { finale(); });
}

}  // namespace lumeko::lessons::verbs_nouns
