/*
 * Draws one word with its picture and sound, brings the picture in and wins the lesson on the
 * first accepted tap. The build order matters: the scenery draws verbGroup_, the content uses it
 * to pick the word and set askKey_, and question() can then look up the entry under that key.
 * After that start() shows the picture and calls ready() when it has arrived, and onTap() or
 * autoSolve() plays the sound and times the win by its length. The kind in params() steers each of
 * these steps, mostly through noun().
 */
#include "lessons/verbs_nouns/single_picture.hpp"

#include "framework/control.hpp"
#include "framework/lib/animation.hpp"
#include "lessons/verbs_nouns/kit.hpp"
#include "platform/engine.hpp"

namespace lumeko::lessons::verbs_nouns {
namespace {

// The action words by the question that asks about them.
struct VerbGroup {
    // The key that question() looks up in the lesson's category once a verb of this group is
    // drawn.
    const char* askKey;
    WordList verbs;
};
// Built on the first call and kept. verbGroup_ counts these groups from 1, so the order here
// decides which number means which question.
const std::vector<VerbGroup>& verbGroups() {
    static const std::vector<VerbGroup> groups = {
        {"learn3",
         {"brush", "cook", "dig", "eat", "jump", "kick", "paint", "read", "run", "smile", "stand",
          "walk"}},
        {"learn4",
         {"clean", "cry", "drink", "drive", "sing", "sit", "sleep", "swim", "watch", "write"}},
        {"learn5", {"dance", "play", "ride", "talk"}},
    };
    return groups;
}

}  // namespace

// True for the three kinds on the hanging board. Hidden gives false although its word is a noun
// too, because it enters, sounds and leaves the way a verb does.
bool SinglePicture::noun() const {
    return params().kind == SinglePictureParams::Kind::Fruit ||
           params().kind == SinglePictureParams::Kind::Animal ||
           params().kind == SinglePictureParams::Kind::Item;
}

lk::GroupPtr SinglePicture::buildScenery() {
    auto g = lk::Group::create();
    if (noun()) {
        g->insert(app.func().topBoard());
    } else if (params().kind == SinglePictureParams::Kind::Verb) {
        // The question follows the group: the group is drawn with the
        // scenery, and the content takes its verb from the group drawn last.
        verbGroup_ = global().random.range(1, int(verbGroups().size()));
    } else {
        g->insert(app.func().whiteBoard(430, 240, false, 1.0));
    }
    return g;
}

lk::GroupPtr SinglePicture::buildContent() {
    auto view = lk::Group::create();
    Global& g = global();
    Random& rnd = g.random;
    // Only some kinds set these two, and onTap(), start() and growColoured() test them for null.
    // Without the reset a rebuilt lesson could play the cry of the animal before.
    cry_ = nullptr;
    coloured_ = nullptr;
    switch (params().kind) {
        case SinglePictureParams::Kind::Fruit:
        case SinglePictureParams::Kind::Animal:
        case SinglePictureParams::Kind::Item: {
            const bool fruit = params().kind == SinglePictureParams::Kind::Fruit;
            const bool animal = params().kind == SinglePictureParams::Kind::Animal;
            const WordList& list = fruit ? g.fruit : animal ? g.animal : g.item;
            const WordList& variants = fruit    ? fruitVariants()
                                       : animal ? animalVariants()
                                                : itemVariants();
            word_ = pick(rnd, list);
            pic_ = scaledPicture(drawPicture(g, word_, variants).file);
            pic_->name = word_;
            sound_ = loadShared(word_, "vocabulary/" + word_);
            if (animal && g.hasCry(word_)) cry_ = loadShared("sound", "sound_animal/" + word_);
            const lk::Bounds b = pic_->contentBounds();
            const double h = b.height();
            // A fruit is shifted left by half its width from 480, so a width of 200 gives x = 380;
            // the other nouns stand at 400. The height lifts the picture in the next line: 200
            // high gives y = 170, or 100 on a tablet.
            pic_->x = fruit ? 480 - b.width() / 2 : 400;
            pic_->y = 240 - (onTablet() ? 0.7 : 0.35) * h;
            askKey_ = info().askKey();
            break;
        }
        case SinglePictureParams::Kind::Verb: {
            // The draw starts at 1 and the vector at 0: verbGroup_ 3 reads index 2, the "learn5"
            // verbs.
            const VerbGroup& vg = verbGroups()[std::size_t(verbGroup_ - 1)];
            word_ = pick(rnd, vg.verbs);
            pic_ = scaledPicture("verbs/" + word_ + ".png", 0.9);
            pic_->alpha = 0;
            sound_ = loadSound("vocabulary/verb/" + word_);
            pic_->x = 400;
            pic_->y = 260;
            askKey_ = vg.askKey;
            break;
        }
        case SinglePictureParams::Kind::Hidden: {
            static const char* const names[] = {"item", "fruit", "animal"};
            // One number picks both the word list and the category name, so names and the choice
            // below must keep the same order. With c = 1 the word is a fruit, the caption gains "
            // fruit" and the voice "_fruit".
            const int c = rnd.range(0, 2);
            const WordList& list = c == 0 ? g.item : c == 1 ? g.fruit : g.animal;
            word_ = pick(rnd, list);
            const std::string file = "vocabulary/" + word_ + ".png";
            pic_ = scaledPicture(file, 1.2);
            pic_->tint = {0, 0, 0, 0.8};
            pic_->alpha = 0;
            // Same file and position as the silhouette but at 1.4 against 1.2, so that once grown
            // it reaches past the dark shape on all sides.
            coloured_ = scaledPicture(file, 1.4);
            coloured_->alpha = 0;
            sound_ = loadSound("vocabulary/" + word_);
            pic_->x = coloured_->x = 430;
            pic_->y = coloured_->y = 230;
            askKey_ = info().askKey();
            editQuestion()
                .appendCaption(std::string(" ") + names[c])
                .appendVoice(std::string("_") + names[c]);
            break;
        }
    }
    view->insert(pic_);
    if (coloured_) view->insert(coloured_);
    // Only pic_ listens. For Hidden that is the silhouette; the coloured picture has no handler of
    // its own.
    onTouchBegan(*pic_, [this] { return onTap(); });
    // The hanging fruit is registered once it is built and again when it is down.
    if (params().kind == SinglePictureParams::Kind::Fruit) offerToRemote(std::vector{pic_});
    return view;
}

Question SinglePicture::question() {
    Question q;
    q.entry = global().question(info().category, askKey_);
    return q;
}

// Nouns come down from the top and are offered to the remote on arrival. The other kinds are
// offered first and then grow in; in both cases ready() waits for the end of the entrance.
void SinglePicture::start() {
    Animation& ani = app.animation();
    if (noun()) {
        ani.show(pic_, {.name = "topAlpha", .time = 300, .onComplete = bind([this] {
                                                             ready();
                                                             offerToRemote(std::vector{pic_});
                                                         })});
        return;
    }
    // A repeated start must hide the coloured picture again, or it would give the word away over
    // the silhouette.
    if (coloured_) coloured_->alpha = 0;
    offerToRemote(std::vector{pic_}, {.typeView = "zoom"});
    ani.show(pic_, {.name = "toBig",
                    .time = entranceTime(global().random),
                    .onComplete = bind([this] { ready(); })});
}

// Does nothing for a verb, which has no coloured picture. The silhouette fades only after the
// coloured one has reached full size, so the spot is not empty in between.
void SinglePicture::growColoured() {
    if (!coloured_) return;
    app.animation().show(coloured_, {.name = "toBig",
                                     .time = entranceTime(global().random),
                                     .onComplete = bind([this] {
                                         app.animation().hide(pic_, {.name = "alpha", .time = 300});
                                     })});
}

// Returns false when the touch is not accepted, and then nothing has changed. Otherwise the answer
// is final at once and only the timing of sounds and win differs by kind.
bool SinglePicture::onTap() {
    if (!acceptTouch()) return false;
    finalAnswer();
    lk::Audio& audio = app.audio();
    app.animation().doScale(pic_);
    if (params().kind == SinglePictureParams::Kind::Fruit) audio.stop(2);
    if (!noun()) audio.stop(4);
    click();
    sparkleAt(pic_, tapBurst());
    if (noun()) {
        const double len = playSound(sound_, 2);
        if (cry_) {
            // The cry starts when the name ends, and the win is timed from the cry: a name of 800
            // ms and a cry of 1200 ms bring the fireworks 2000 ms after the tap.
            after(len, [this] { win(playSound(cry_, 3), 100); });
        } else {
            win(len, 100);
        }
        return true;
    }
    growColoured();
    // The fireworks when the word ends, the praise as long again after.
    const double len = playSound(sound_, 4);
    win(len, len);
    return true;
}

void SinglePicture::autoSolve() {
    Animation& ani = app.animation();
    if (noun()) {
        ani.doScale(pic_);
        click();
        sparkleAt(pic_, tapBurst());
        // The name alone: the cry belongs to the child's tap.
        win(playSound(sound_, 2), 100);
        return;
    }
    if (params().kind == SinglePictureParams::Kind::Verb) {
        // A verb gets 500 ms after its word before the win, while the hidden word below wins right
        // at the end of its word.
        after(10, [this] {
            app.animation().doScale(pic_);
            click();
            sparkleAt(pic_, tapBurst());
            win(playSound(sound_, 4) + 500);
        });
        return;
    }
    sparkleAt(pic_, tapBurst());
    click();
    growColoured();
    const double len = playSound(sound_, 4);
    win(len, len);
}

// A noun's picture has gone by now through afterPraise(), so only the other kinds fade here. The
// 400 returned is 100 ms more than the fade takes.
double SinglePicture::leave() {
    if (!noun()) app.animation().hide(group().view, {.name = "topAlpha", .time = 300});
    return 400;
}

void SinglePicture::afterPraise() {
    if (noun()) app.animation().hide(pic_, {.name = "topAlpha", .time = 300});
}

}  // namespace lumeko::lessons::verbs_nouns
