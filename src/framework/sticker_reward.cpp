/*
 * Settles and then plays out one sticker reward. run() loads the voices, settles the counts
 * through planSticker(), hides the lesson and hands over to the train or the bird style. Each
 * style queues its steps ahead of time as delays worked out from the lengths of the voices, so
 * those sounds must be loaded before a delay is computed. The steps share one RewardRun and put
 * their timers and tweens into the global lists. Both styles end in showLesson(), which runs the
 * caller's callback after the voices have been released.
 */
#include "framework/sticker_reward.hpp"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "framework/app.hpp"
#include "framework/control.hpp"
#include "framework/func.hpp"
#include "framework/global.hpp"
#include "framework/page.hpp"
#include "platform/engine.hpp"
#include "platform/system/log.hpp"

namespace lumeko {

namespace {

// Fixed audio channels, so that a later step can stop or resume what an earlier one began: the
// spoken lines, the counted numbers, the music, the "ting" sounds and the endless loop that run()
// starts.
constexpr int kVoice = 1;
constexpr int kCount = 2;
constexpr int kMusic = 11;
constexpr int kChime = 12;
constexpr int kLoop = 13;

// Where each of the ten birds enters and later leaves, by bird number less one. Every point lies
// outside the area of the slots, whose x runs from 165 to 685.
constexpr std::array<Point, 10> kBirdStarts = {{{100, -200},
                                                {200, -200},
                                                {500, -200},
                                                {600, -200},
                                                {700, -200},
                                                {-200, 300},
                                                {-200, 200},
                                                {300, -200},
                                                {1000, 300},
                                                {1000, 200}}};

// Positions count from 1 and fill two rows of five, 130 apart. Position 1 gives 165 and position 5
// gives 685; position 6 counts as 1 again and gives 165, so the caller has to pick the row by the
// same test, i <= 5.
double slotX(int i) {
    return 130.0 * (i <= 5 ? i : i - 5) + 35;
}

// One running reward: what its steps share. Held by the steps' callbacks, so
// a sweep that cancels them frees it.
struct RewardRun {
    App& app;
    // Weak, so a pending step doesn't keep the lesson alive; each step locks it and must cope with
    // it being gone.
    std::weak_ptr<LessonGroup> lesson;
    std::function<void()> done = {};
    StickerPlan plan = {};
    lk::GroupPtr qua = {};
    std::vector<lk::DisplayRef> hidden = {};  // optional parts hidden at the start
    // Ten entries in the bird style, empty in the train style.
    std::vector<std::shared_ptr<StickerBirdGroup>> birds = {};

    Global& g() { return app.global(); }
    lk::Motion& motion() { return app.engine().motion(); }
    lk::Audio& audio() { return app.audio(); }

    // Delays count from the moment of this call, not from the step queued before. A negative delay
    // becomes zero. The handle goes into the global list, through which a sweep can cancel the
    // step.
    void later(double ms, std::function<void()> fn) {
        g().timer.push_back(motion().after(std::max(0.0, ms), std::move(fn)));
    }
    void tween(lk::DisplayObject& o, std::vector<lk::PropValue> props, lk::TweenOptions opt) {
        g().tween.push_back(motion().to(o, std::move(props), std::move(opt)));
    }
    // Disposes a number voice still held under this index before replacing it, because overwriting
    // the entry would lose the only handle the table has to it. Call this before asking for the
    // length of number i.
    void loadNumber(int i) {
        SoundTable& t = g().audio;
        if (auto old = t.get(i)) audio().dispose(old);
        t.set(i, audio().loadSound(g().soundPath("number/" + std::to_string(i))));
    }
    // Sets off up to 40 bursts at the centre of `at`. The position is read afresh at each tick, so
    // the bursts follow a sticker that is still flying, and a tick does nothing once the group or
    // the sticker is gone.
    void sparkles(lk::Group& into, const lk::DisplayRef& at) {
        // The bursts may outlast the reward's other steps: they hold the app, not the run.
        App* appPtr = &app;
        lk::GroupPtr target = std::static_pointer_cast<lk::Group>(into.shared_from_this());
        std::weak_ptr<lk::Group> weakInto = target;
        auto h = motion().after(20,
                                [appPtr, weakInto, at] {
                                    auto in = weakInto.lock();
                                    auto obj = at.lock();
                                    if (!in || !obj || in->isRemoved()) return;
                                    const lk::Bounds b = obj->contentBounds();
                                    double lx, ly;
                                    in->stageToLocal(b.centerX(), b.centerY(), lx, ly);
                                    in->insert(appPtr->func().doTouch(
                                        {lx, ly}, {.img = "eff2", .yroi = 10, .scale = 0.45}));
                                },
                                {.iterations = 40, .owner = target});
        g().timer.push_back(h);
    }
};
using RunPtr = std::shared_ptr<RewardRun>;

// Hides the background, the view, the title and whichever optional parts still exist. Only the
// optional parts go into r->hidden, since showLesson() brings back the background and the view by
// itself.
void hideParts(RunPtr r, LessonGroup& lesson) {
    Animation& anim = r->app.animation();
    if (lesson.bg) anim.hide(lesson.bg);
    if (lesson.view) anim.hide(lesson.view);
    if (auto title = r->app.control().title) anim.hide(title);
    const RewardSlots& s = lesson.slots;
    for (const lk::DisplayRef& ref : {s.g3, s.gobj, s.rs, s.gbox, s.gbangtreo, s.bgGbangtreo,
                                      s.basket, s.g5, s.groupImg, s.img, s.gcolor, s.bbLastObj}) {
        if (auto obj = ref.lock()) {
            anim.hide(obj);
            r->hidden.push_back(ref);
        }
    }
}

// Brings the lesson back and then reports the end of the reward. The callback waits for the view
// to finish appearing, or runs at once when there is no view. If the lesson no longer exists,
// nothing is shown and the callback is not run.
void showLesson(RunPtr r, bool withParts) {
    auto lesson = r->lesson.lock();
    if (!lesson) return;
    Animation& anim = r->app.animation();
    if (withParts)
        for (const auto& ref : r->hidden)
            if (auto obj = ref.lock()) anim.show(obj);
    if (lesson->bg) anim.show(lesson->bg);
    auto done = r->done;
    if (lesson->view) {
        anim.show(lesson->view, {.name = "", .onComplete = [done] {
                                     if (done) done();
                                 }});
    } else if (done) {
        done();
    }
}

// ---- train style --------------------------------------------------------------------

void trainEnd(RunPtr r) {
    // Undoes what run() did to the sound: the paused music goes on and the loop ends. The rest is
    // a chain in which each step starts from the completion of the one before: the train stops,
    // the gift panel slides to x 120, and then it turns invisible and the lesson returns.
    r->audio().resume(kMusic);
    r->audio().stop(kLoop);
    r->app.control().stopTrain([r] {
        GiftPanel& gift = *r->app.control().ggift;
        r->tween(*gift.group, {{lk::Prop::X, 120}}, {.time = 300, .onComplete = [r] {
                                                         r->app.control().ggift->group->alpha = 0;
                                                         showLesson(r, true);
                                                     }});
    });
}

// Trades the ten small stickers for the large one. They gather at (400, 230) in 400 ms and vanish
// over another 500 ms, which is why the large one is queued at 900 ms, on the same spot.
void finale(RunPtr r) {
    Control& control = r->app.control();
    Animation& anim = r->app.animation();
    anim.show(control.ggift->group, {.name = "rightAlpha", .time = 300});
    auto lesson = r->lesson.lock();
    if (lesson)
        for (const auto& ref : lesson->tk)
            if (auto s = ref.lock()) {
                lk::DisplayPtr sticker = s;
                r->tween(*s, {{lk::Prop::X, 400}, {lk::Prop::Y, 230}},
                         {.time = 400, .onComplete = [r, ref] {
                              if (auto obj = ref.lock())
                                  r->app.animation().hide(obj, {.name = "toBig", .time = 500});
                          }});
            }
    r->audio().play(r->g().audio.get("ting"), {.channel = kChime});
    r->later(900, [r] {
        Control& control = r->app.control();
        const std::string name = "p" + std::to_string(r->plan.large);
        auto big =
            r->app.newImage(control.group.get(), r->g().imagePath("sticker/" + name + ".png"));
        big->x = 400;
        big->y = 230;
        r->audio().play(r->g().audio.get("ting"), {.channel = kChime});
        lk::DisplayRef bigRef = big;
        // From here each step waits for the last: 500 ms to appear, 300 ms for the panel to slide
        // to x 0, 300 ms for the sticker to shrink into it. Counted from the start of finale()
        // that is about 900 + 1100 = 2000 ms, well inside the 4500 ms that trainStyle() leaves
        // before trainEnd().
        r->app.animation().show(
            big, {.name = "fromBig", .time = 500, .onComplete = [r, bigRef, name] {
                      GiftPanel& gift = *r->app.control().ggift;
                      r->tween(*gift.group, {{lk::Prop::X, 0}},
                               {.time = 300, .onComplete = [r, bigRef, name] {
                                    auto b = bigRef.lock();
                                    if (!b) return;
                                    r->tween(*b,
                                             {{lk::Prop::X, 732},
                                              {lk::Prop::Y, 240},
                                              {lk::Prop::XScale, 0.2},
                                              {lk::Prop::YScale, 0.2}},
                                             {.time = 300, .onComplete = [r, bigRef, name] {
                                                  // The flying picture is taken away just before the
                                                  // panel gets its own sticker, so the two don't stand
                                                  // on top of each other.
                                                  if (auto b2 = bigRef.lock()) b2->removeSelf();
                                                  r->app.control().addSticker(name);
                                              }});
                                }});
                  }});
    });
}

// Counts the stickers out on the train's load. The way they appear is drawn once, before the train
// runs, so all the stickers of one reward arrive alike.
void trainStyle(RunPtr r) {
    static const char* presets[] = {"topAlpha", "fromBig", "toBig"};
    Global& g = r->g();
    const std::string preset = presets[g.random.range(0, 2)];
    const bool flying = g.random.range(1, 2) == 1;
    r->app.control().runTrain([r, preset, flying] {
        Control& control = r->app.control();
        Global& g = r->g();
        auto lesson = r->lesson.lock();
        if (!lesson) return;
        r->qua = control.train->newLoad();
        r->qua->insert(r->app.func().eff_mulExplosion(1200));
        lesson->tk.clear();
        r->later(1500, [r] {
            r->audio().stop(kVoice);
            r->audio().play(r->g().audio.get("count"), {.channel = kVoice});
        });
        // When the first number is spoken, counted from this callback. With voices of 2500 and
        // 1200 ms it is 2100; short voices would make it negative, hence the floor at zero.
        double t = std::max(0.0, g.audio.length("sticker") + g.audio.length("count") - 1600);
        // The stickers start at the mascot's clip.
        double sx = 0, sy = 0;
        // Turns the clip's position from its parent's coordinates into stage coordinates. Without
        // a clip the stickers start from (0, 0).
        if (auto clip = control.tumbi->obj) clip->parent()->localToStage(clip->x, clip->y, sx, sy);
        for (int i = 1; i <= r->plan.k; ++i) {
            const int p = r->plan.pictures[std::size_t(i - 1)];
            auto pic = r->app.newImage(r->qua.get(),
                                       g.imagePath("play/sticker" + std::to_string(p) + ".png"));
            pic->x = sx;
            pic->y = sy;
            // Nearly zero, so the pictures made here in advance stay out of sight until their own
            // step scales them up.
            pic->xScale = pic->yScale = 0.001;
            const double tx = slotX(i), ty = i <= 5 ? 150 : 300;
            lk::DisplayRef ref = pic;
            lesson->tk.push_back(ref);
            // Has to come before the length of number i is read at the end of this pass.
            r->loadNumber(i);
            r->later(t, [r, i, ref, tx, ty, preset, flying] {
                Global& g = r->g();
                // Cuts off a number that is still sounding, so that two never overlap on the count
                // channel.
                r->audio().stop(kCount);
                r->audio().play(g.audio.get(i), {.channel = kCount});
                auto pic = ref.lock();
                if (!pic) return;
                if (flying) {
                    r->tween(*pic,
                             {{lk::Prop::X, tx},
                              {lk::Prop::Y, ty},
                              {lk::Prop::XScale, g.dxScale},
                              {lk::Prop::YScale, g.dyScale}},
                             {.time = 700});
                } else {
                    pic->x = tx;
                    pic->y = ty;
                    pic->xScale = g.dxScale;
                    pic->yScale = g.dyScale;
                    pic->alpha = 0;
                    r->app.animation().show(pic, {.name = preset, .time = 300});
                }
                if (r->qua) r->sparkles(*r->qua, ref);
            });
            // Moves the next sticker behind this number plus a gap of 200 ms: a 600 ms voice puts
            // the next one 800 ms later.
            t += g.audio.length(i) + 200;
        }
        // One second after the last number's slot. The finale gets 4500 ms of its own before the
        // train leaves; other rewards end almost at once.
        r->later(t + 1000, [r] {
            if (r->plan.finale) {
                finale(r);
                r->later(4500, [r] { trainEnd(r); });
            } else {
                r->later(10, [r] { trainEnd(r); });
            }
        });
    });
}

// ---- bird style ---------------------------------------------------------------------

void birdStyle(RunPtr r, LessonGroup& lesson) {
    // All ten birds fly in, but only the first k reveal the sticker they carry. The delays below
    // count from the same moment as the 500 ms after which run() starts the "sticker" voice.
    Global& g = r->g();
    lesson.insert(r->app.func().eff_mulExplosion(1200));
    lesson.tk.clear();
    r->later(g.audio.length("sticker") + 1000, [r] {
        r->audio().stop(kVoice);
        r->audio().play(r->g().audio.get("count"), {.channel = kVoice});
    });
    for (int i = 1; i <= 10; ++i) {
        auto bird = r->birds[std::size_t(i - 1)];
        const Point start = kBirdStarts[std::size_t(i - 1)];
        bird->x = start.x;
        bird->y = start.y;
        lesson.insert(bird);
        lesson.tk.push_back(bird);
        r->tween(*bird, {{lk::Prop::X, slotX(i)}, {lk::Prop::Y, i <= 5 ? 100.0 : 300.0}},
                 {.time = 1800});
    }
    // With voices of 2000 and 1000 ms, "sticker" sounds from 500 to 2500, "count" from 3000 to
    // 4000, and the first number comes at 4500. So 500 ms of silence stand between them.
    double t = g.audio.length("sticker") + g.audio.length("count") + 1500;
    for (int i = 1; i <= r->plan.k; ++i) {
        r->loadNumber(i);
        lk::DisplayRef ref = r->birds[std::size_t(i - 1)]->obj;
        r->later(t, [r, i, ref] {
            if (auto obj = ref.lock()) r->app.animation().show(obj);
            if (auto lesson = r->lesson.lock()) r->sparkles(*lesson, ref);
            r->audio().play(r->g().audio.get(i), {.channel = kCount});
        });
        t += g.audio.length(i) + 200;
    }
    // The birds return to the points they came from and remove themselves after 1800 ms. The
    // lesson comes back at 1900 ms, when they are gone. Unlike in trainEnd(), the music is stopped
    // here and not resumed.
    r->later(t + 1000, [r] {
        for (int i = 1; i <= 10; ++i) {
            const Point start = kBirdStarts[std::size_t(i - 1)];
            lk::DisplayRef ref = r->birds[std::size_t(i - 1)];
            r->tween(*r->birds[std::size_t(i - 1)],
                     {{lk::Prop::X, start.x}, {lk::Prop::Y, start.y}},
                     {.time = 1800, .onComplete = [ref] {
                          if (auto b = ref.lock()) b->removeSelf();
                      }});
        }
        r->later(1900, [r] {
            r->audio().stop(kMusic);
            r->audio().stop(kLoop);
            // The parts hidden at the start stay hidden in this style; the
            // lesson changes at once.
            showLesson(r, false);
        });
    });
}

}  // namespace

// Changes `sticker` and `gift` in place and draws all that is random about the reward's content.
// With birds, their list must hold at least k pictures, each a number that is a valid position in
// the gift record.
StickerPlan planSticker(int& sticker, GiftRecord& gift, Random& random,
                        const std::function<void(const GiftRecord&)>& save,
                        const std::vector<int>* birdPictures) {
    StickerPlan plan;
    sticker += 1;
    // Maps the running count to 1..10: 4 gives 4, while 10 gives 0 and is turned back into 10. A
    // count of 12 becomes 13 above, which gives k = 3, and `sticker` is then set to 3 as well.
    plan.k = sticker % kStickerCount;
    if (plan.k == 0) plan.k = kStickerCount;
    // A position past the set (a recount of an odd gift file) starts over in range.
    if (sticker > kStickerCount) sticker = plan.k;
    plan.finale = plan.k == kStickerCount;
    // The order matters for the random sequence: a number is drawn only when the birds are
    // possible and this is not the tenth.
    plan.train = plan.finale || birdPictures == nullptr || random.range(1, 2) == 1;
    if (plan.train) {
        // Drawn without putting back, so only picture 1, which is in the bag twice, can show up
        // twice. Eleven entries against at most ten draws mean the bag never runs empty.
        std::vector<int> bag = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1};
        for (int i = 0; i < plan.k; ++i) {
            const int at = random.range(0, int(bag.size()) - 1);
            plan.pictures.push_back(bag[std::size_t(at)]);
            bag.erase(bag.begin() + at);
        }
    } else {
        plan.pictures = *birdPictures;
    }
    // The last position shown is the new sticker. Pictures count from 1, the record's entries from
    // 0.
    plan.newPicture = plan.pictures[std::size_t(plan.k - 1)];
    gift.smallSticker[std::size_t(plan.newPicture - 1)] += 1;
    if (save) save(gift);
    if (plan.finale) {
        // Both are cleared together, so the next reward begins a new set with k = 1.
        gift.smallSticker.fill(0);
        sticker = 0;
        plan.large = random.range(1, kStickerCount);
        gift.largeSticker[std::size_t(plan.large - 1)] += 1;
        if (save) save(gift);
    }
    return plan;
}

void StickerReward::releaseVoices(App& app) {
    Global& g = app.global();
    lk::Audio& audio = app.audio();
    // The "sticker" entry stands for the whole set: without it there is nothing to release, so a
    // repeated call returns here. It is erased below along with the others.
    if (!g.audio.has("sticker")) return;
    for (const char* key : {"sticker", "count"}) {
        audio.dispose(g.audio.get(key));
        g.audio.erase(key);
    }
    for (int i = 1; i <= kStickerCount; ++i) {
        // A reward loads only the numbers up to its k, so the higher ones may be missing.
        if (auto s = g.audio.get(i)) audio.dispose(s);
        g.audio.erase(i);
    }
}

// The lesson group must already be owned by a shared_ptr, as shared_from_this() needs that. The
// call returns at once; what follows runs from timers and completions, so `app` has to outlive
// them.
void StickerReward::run(App& app, LessonGroup& lesson, std::function<void()> done) {
    Global& g = app.global();
    Control& control = app.control();
    lk::Audio& audio = app.audio();

    // The reward's voices go when it is over, so nothing of it stays loaded
    // into the next lesson.
    auto end = [&app, done = std::move(done)] {
        StickerReward::releaseVoices(app);
        if (done) done();
    };
    auto r = std::make_shared<RewardRun>(
        RewardRun{.app = app,
                  .lesson = std::static_pointer_cast<LessonGroup>(lesson.shared_from_this()),
                  .done = std::move(end)});

    g.audio.set("sticker", audio.loadSound(g.soundPath("tumbi/sticker" +
                                                       std::to_string(g.random.range(1, 3)))));
    g.audio.set("count", audio.loadSound(g.soundPath("tumbi/count")));
    audio.pause(kMusic);
    audio.play(g.audio.get("handff"), {.channel = kLoop, .loops = -1});
    // Draws the number of wins needed for the next reward; the wins counted so far are cleared
    // further down.
    g.maxWin = g.random.range(5, 13);
    control.stopBaby();

    // The birds are made first, so the bird that carries the new sticker is
    // counted by the picture it carries.
    std::vector<int> birdPictures;
    // Looks one ahead, since planSticker() has yet to raise the count: 9 makes this the tenth. It
    // has to agree with the finale test there, because the tenth always takes the train and needs
    // no birds.
    const bool tenth = (g.sticker + 1) % kStickerCount == 0;
    if (!tenth) {
        for (int i = 0; i < 10; ++i) {
            r->birds.push_back(app.func().c_sticker());
            birdPictures.push_back(r->birds.back()->ran);
        }
    }
    // A failed write is only logged. The reward goes on with the counts in memory.
    auto save = [&app](const GiftRecord& gift) {
        if (!app.store().saveLocalData(giftToJson(gift), kGiftFile))
            lk::Log::error("the sticker counts could not be written to gift.json");
    };
    r->plan = planSticker(g.sticker, g._appGift, g.random, save, tenth ? nullptr : &birdPictures);
    // The draw may still fall on the train after the birds were made; they have not been put on
    // the screen yet, so dropping them is enough.
    if (r->plan.train) r->birds.clear();

    audio.stop(kVoice);
    g.countWin = 0;
    hideParts(r, lesson);
    r->later(500, [r] { r->audio().play(r->g().audio.get("sticker"), {.channel = kVoice}); });
    lk::Log::event("sticker", {{"k", r->plan.k},
                               {"picture", r->plan.newPicture},
                               {"train", r->plan.train},
                               {"large", r->plan.large}});
    if (r->plan.train) {
        trainStyle(r);
    } else {
        birdStyle(r, lesson);
    }
}

}  // namespace lumeko
