/*
 * Hangs the alphabet on tags in one wide strip, with three pages side by side, and moves the strip
 * left as pages are finished. buildContent creates tags and letters in the same order, so one
 * index serves both bang_ and obj_. start resets the strip to page 1; onTap marks and counts a
 * letter and has sayAndVanish speak it, and once the name begins its length times the page turn or
 * the win. idg_ is the page on show, while len_ is the page autoSolve works on.
 */
#include "lessons/letters/alphabet_tags.hpp"

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/letters/letter_items.hpp"

namespace lumeko::lessons::letters {

namespace {
constexpr int kTags = 27;
constexpr int kPerPage = 9;
constexpr double kPageStep = 650;  // the strip's move per page (pages stand 660 apart)
}  // namespace

// k counts from 1, left to right and then down, three to a row. Tag 14 is on page 2 with r = (13 %
// 9) / 3 = 1 and c = 13 % 3 + 1 = 2, so it stands at x = 420 + 660 = 1080, y = 130 - 25 = 105.
Point AlphabetTags::tagPlace(int k) {
    const int p = pageOf(k);
    const int r = ((k - 1) % kPerPage) / 3;
    const int c = (k - 1) % 3 + 1;
    return {210.0 * c + 660.0 * (p - 1), 130.0 * r - 25};
}

lk::GroupPtr AlphabetTags::buildContent() {
    auto view = lk::Group::create();
    Func& f = app.func();
    galphabet_ = lk::Group::create();
    galphabet_->name = "galphabet";
    auto gbang = lk::Group::create();
    auto gobj = lk::Group::create();
    galphabet_->insert(gbang);
    galphabet_->insert(gobj);
    view->insert(galphabet_);
    bang_.clear();
    obj_.clear();
    for (int k = 1; k <= kTags; ++k) {
        auto tag = f.picture("play/bangtreo1.png");
        tag->xScale = tag->yScale = 0.8;
        f.ScalseObj(*tag);
        const Point at = tagPlace(k);
        tag->x = at.x;
        tag->y = at.y;
        // Each tag hangs behind the ones before it.
        gbang->insert(tag, 0);
        bang_.push_back(tag);
    }
    const auto& alphabet = global().letter;
    // Stops one short of the tags, so there are at most 26 letters and bang_[k] exists for each of
    // them.
    for (std::size_t k = 0; k < alphabet.size() && k + 1 < std::size_t(kTags); ++k) {
        Tagged t;
        t.name = alphabet[k];
        t.pic = letterPicture(f, t.name, 0.3);
        const double tagBottom = bang_[k]->y + bang_[k]->contentBounds().height() / 2;
        t.pic->x = bang_[k]->x;
        // The letter's centre sits 0.6 of its own height above the tag's lower edge, so a letter
        // 100 high overlaps the tag and ends 10 above that edge.
        t.pic->y = tagBottom - 0.6 * t.pic->contentBounds().height();
        gobj->insert(t.pic);
        onTouchBegan(*t.pic, [this, k] { return onTap(k); });
        obj_.push_back(t);
    }
    bang_.back()->alpha = 0;
    view->x = 40;
    view->y = 20;
    fadeOutOnLeave({.length = 300, .what = {galphabet_}});
    return view;
}

// Bounded by obj_ as well as by the page: with 26 letters page 3 gives 18 to 25, eight indices.
// onTap compares its count with this size to know the last letter.
std::vector<std::size_t> AlphabetTags::lettersOf(int page) const {
    std::vector<std::size_t> out;
    for (std::size_t k = std::size_t(page - 1) * kPerPage;
         k < obj_.size() && k < std::size_t(page) * kPerPage; ++k)
        out.push_back(k);
    return out;
}

// Sets alpha at once, with no animation, and leaves positions alone. It also brings back tags and
// letters that an earlier run has hidden.
void AlphabetTags::showPage(int page, double alpha) {
    for (std::size_t k = std::size_t(page - 1) * kPerPage;
         k < std::size_t(page) * kPerPage && k < bang_.size(); ++k) {
        // The last tag has no letter and is never shown.
        bang_[k]->alpha = k + 1 < bang_.size() ? alpha : 0;
        if (k < obj_.size()) obj_[k].pic->alpha = alpha;
    }
}

void AlphabetTags::start() {
    galphabet_->alpha = 0;
    // Undoes the page turns of an earlier run, each of which moved the strip by -650.
    galphabet_->x = 0;
    app.animation().show(galphabet_, {.name = "topAlpha", .time = 300});
    idg_ = 1;
    count_ = 0;
    len_ = 1;
    // Only ok is cleared. loaded stays set, so a replay does not load the sounds again.
    for (auto& t : obj_) t.ok = false;
    showPage(1, 1);
    showPage(2, 0);
    showPage(3, 0);
    after(660, [this] {
        ready();
        std::vector<lk::ImagePtr> page;
        for (std::size_t k : lettersOf(1)) page.push_back(obj_[k].pic);
        offerToRemote(page, {.row = 3});
    });
}

void AlphabetTags::loadOnce(std::size_t i) {
    Tagged& t = obj_[i];
    if (t.loaded) return;
    t.loaded = true;
    loadShared(t.name, "letter/" + t.name);
}

// The pulse and the name start together, and the exit waits for the pulse, not for the sound. The
// letter can therefore be gone before its name ends; anything that must follow the name belongs in
// begun.
void AlphabetTags::sayAndVanish(std::size_t i, std::function<void(double)> begun) {
    Tagged& t = obj_[i];
    sparkleAt(t.pic, {.img = "eff1", .len = 50, .sl = 8});
    app.animation().doScale(t.pic, {.onComplete = bind([this, i] {
                                        app.animation().hide(obj_[i].pic,
                                                             {.name = "toBig", .time = 300});
                                    })});
    // Must come before the lookup on the next line, which finds the sound by name in the shared
    // table.
    loadOnce(i);
    sayOnChannel(global().audio.get(t.name), 2, std::move(begun));
}

// Runs only from page 1 or 2, as onTap asks for it just while idg_ is below 3; the tag indices
// then end at 17 at most.
void AlphabetTags::turnStripPage() {
    const int done = idg_;
    ++idg_;
    count_ = 0;
    for (std::size_t k = std::size_t(done - 1) * kPerPage; k < std::size_t(done) * kPerPage; ++k)
        app.animation().hide(bang_[k], {.name = "leftAlpha", .time = 300});
    // The new page is made visible before the slide, so it is seen moving in. Its letters are
    // offered to the remote only when the strip has come to rest.
    showPage(idg_, 1);
    const int page = idg_;
    tween(*galphabet_, {{lk::Prop::X, galphabet_->x - kPageStep}},
          {.time = 500, .easing = lk::Ease::OutQuad, .onComplete = [this, page] {
               std::vector<lk::ImagePtr> letters;
               for (std::size_t k : lettersOf(page)) letters.push_back(obj_[k].pic);
               offerToRemote(letters, {.row = 3});
           }});
}

bool AlphabetTags::onTap(std::size_t i) {
    // A tap takes no input lock: the letters can be tapped one after another,
    // each name cutting the one before.
    if (obj_[i].ok || decided() || global().isTouch) return false;
    click();
    obj_[i].ok = true;
    ++count_;
    // Both flags are fixed at the tap and copied into the callback, because the name may begin
    // later, when count_ has moved on. Pages 1 and 2 are done at nine taps, page 3 at eight.
    const bool last = idg_ == 3 && count_ == int(lettersOf(idg_).size());
    const bool pageDone = !last && count_ == kPerPage && idg_ < 3;
    // Two letters tapped in one frame: the second name waits for the first,
    // and what follows the last name waits for it.
    sayAndVanish(i, [this, last, pageDone](double len) {
        if (last) win(len, len);
        if (pageDone) after(len, [this] { turnStripPage(); });
    });
    if (last) {
        finalAnswer();
        return true;
    }
    rightAnswer();
    // len_ moves on with the tap, idg_ only when the strip turns after the name, so between the
    // two len_ is one ahead.
    if (pageDone) ++len_;
    return true;
}

// Solves page len_ alone; later pages are kept hidden and the win follows its last name.
void AlphabetTags::autoSolve() {
    for (int p = len_ + 1; p <= 3; ++p) showPage(p, 0);
    double t = 10;
    for (std::size_t k : lettersOf(len_)) {
        if (obj_[k].ok) continue;
        // Marked now, before its turn to speak, so that onTap refuses a letter already queued. The
        // sound is loaded here too, as its length is needed for the next start: lengths of 700 and
        // 800 give starts at 10 and 710 and the win at 1510.
        obj_[k].ok = true;
        loadOnce(k);
        after(t, [this, k] { sayAndVanish(k); });
        t += global().audio.length(obj_[k].name);
    }
    after(t, [this] { win(0, 300); });
}

}  // namespace lumeko::lessons::letters
