/*
 * Plays the mascot's clip runs and voices, and times the steps between them. A run bumps reaction_
 * and takes over the single timer_, so steps and voice ends that captured an older number return
 * without acting. pending_ marks a praise or try-again that still owes its end; talk and
 * encouragement check it first and give way. Most runs lead back to runnormal, which idles until
 * the next call. Voices share one audio channel, and the play numbers kept from it tell giveWay
 * what it may stop.
 */
#include "framework/mascot.hpp"

#include <map>

#include "framework/app.hpp"
#include "framework/config.hpp"
#include "framework/control.hpp"
#include "framework/global.hpp"
#include "framework/lib/movieludra.hpp"
#include "platform/display/image.hpp"
#include "platform/engine.hpp"

namespace lumeko {

namespace {

constexpr int kVoiceChannel = config::kMascotChannel;
constexpr const char* kHello = "hello";

// Builds head, then body repeated, then tail. For idleA that is 1 followed by four passes of 2, 4,
// 5, 8, so 17 frames.
std::vector<int> repeatFrames(std::vector<int> head, const std::vector<int>& body, int times,
                              const std::vector<int>& tail) {
    for (int i = 0; i < times; ++i) head.insert(head.end(), body.begin(), body.end());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

const std::map<std::string, MascotRun>& runs() {
    static const std::map<std::string, MascotRun> table = {
        {"idleA", {"idleA", repeatFrames({1}, {2, 4, 5, 8}, 4, {}), 0.3, 1}},
        {"idleB", {"idleB", {1, 34, 1, 34, 1, 34}, 0.3, 1}},
        {"idleC", {"idleC", repeatFrames({1}, {33, 26, 37, 26}, 3, {33, 26}), 0.2, 1}},
        {"idleD", {"idleD", {1, 34, 1, 34, 1, 34}, 0.3, 1}},
        {"happy1", {"happy1", {1, 13, 14, 15, 16, 1}, 0.85, 10}},
        {"happy2", {"happy2", repeatFrames({1, 33}, {31, 32}, 11, {33, 1}), 0.2, 1}},
        {"sad", {"sad", {1, 17, 18, 19, 20, 1}, 0.2, 1}},
        {"kick", {"kick", {24, 42, 43, 44, 45, 43, 42, 24}, 0.25, 1}},
        {"walk", {"walk", {21, 24, 25, 24}, 0.2, 0}},
        {"talk1", {"talk1", {27, 28, 29, 30}, 0.2, 0}},
        {"talk2", {"talk2", {1, 35, 36, 34, 35, 36, 35, 36, 35, 36}, 0.2, 0}},
    };
    return table;
}

}  // namespace

// The name must be in the table: at() throws std::out_of_range for an unknown one. The reference
// stays valid, as the table is a static that is not changed after it is built.
const MascotRun& Mascot::runNamed(const std::string& name) {
    return runs().at(name);
}

Mascot::Mascot(App& app, Control& control) : app_(app), control_(control) {
    Global& g = app_.global();
    group = lk::Group::create();
    group->name = "tumbi";
    auto clip =
        app_.movieludra().newAnim(GFunc::createPathImage(g.imagePath("tumbi/tumbi.png"), 45));
    clip->xScale = clip->yScale = 0.6;
    clip_ = clip;
    obj = clip;
    auto shadow = lk::Image::create(g.imagePath("tumbi/bong.png"));
    shadow->xScale = shadow->yScale = 0.7;
    // The shadow's centre is 2 points left of the clip's and 8 points above
    // the clip's bottom edge.
    const double clipH = clip->height() * 0.6;
    shadow->x = -2;
    shadow->y = clipH / 2 - 8;
    bong = shadow;
    group->insert(shadow);
    group->insert(clip);
    group->xScale = g.dxScale;
    group->yScale = g.dyScale;
    const lk::Bounds b = group->contentBounds();
    // Stand on the bottom edge, the centre at 0.7 of the width from the left.
    const double w = b.width(), h = b.height();
    // The bounds' centre need not be the group's origin, so that offset is taken off. With w = 100
    // and a centre 2 points left of the origin, x becomes 70 + 2 = 72 and the centre lands on 70.
    group->x = 0.7 * w - (b.centerX() - group->x);
    group->y = 480 - h / 2 - (b.centerY() - group->y);
}

Mascot::~Mascot() {
    // The timer's callbacks capture this, so none may fire once the mascot is gone.
    timer_.cancel();
}

int Mascot::currentFrame() const {
    return clip_->currentFrame();
}

void Mascot::cancelTimer() {
    timer_.cancel();
    pending_ = false;
}

// Schedules a reaction step in place of the current timer. pending_ is cleared before fn runs, so
// fn can arm a following step and leave the flag set again.
void Mascot::arm(double ms, std::function<void()> fn) {
    timer_.cancel();
    pending_ = true;
    timer_ = app_.engine().motion().after(ms, [this, fn = std::move(fn)] {
        pending_ = false;
        fn();
    });
}

void Mascot::loadVoices() {
    // The counts here match the draws in runcorrect (1 to 8) and runincorrect (1 to 4); change
    // them together.
    for (int i = 1; i <= 8; ++i) voice("t" + std::to_string(i));
    for (int i = 1; i <= 4; ++i) voice("f" + std::to_string(i));
    voice(kHello);
}

// Voices live in the overlay's table, which disposes of them with it.
const lk::SoundPtr& Mascot::voice(const std::string& key) {
    lk::SoundPtr& s = control_.audio[key];
    if (!s) {
        // The greeting is tested first, because any key that does not begin with t falls through
        // to the false folder.
        const std::string file = key == kHello        ? "tumbi/hello"
                                 : key.front() == 't' ? "tumbi/true/" + key
                                                      : "tumbi/false/" + key;
        s = app_.audio().loadSound(app_.global().soundPath(file));
    }
    return s;
}

int Mascot::draw(int from, int to) {
    return app_.global().random.range(from, to);
}

// The number of passes comes from loops, not from run.loop.
void Mascot::play(const MascotRun& run, int loops) {
    current_ = run.name;
    clip_->setSpeed(run.speed);
    clip_->play({.frame = run.frames, .loop = loops});
}

void Mascot::stopAtFrame(int n) {
    clip_->stopAtFrame(n);
}

// Going through runnormal bumps reaction_, so the dropped reaction's onComplete is not called.
void Mascot::dropReaction() {
    if (pending_) runnormal();
}

void Mascot::hush() {
    app_.audio().stop(kVoiceChannel);
}

void Mascot::runnormal() {
    ++reaction_;
    cancelTimer();
    clip_->setSpeed(0.3);
    clip_->stopAtFrame(1);
    play(runNamed("idleB"), 1);
    // Set directly rather than through arm, so pending_ stays false while idling and a talk may
    // cut in.
    timer_ = app_.engine().motion().after(
        3000,
        [this] {
            static const char* idles[] = {"idleA", "idleB", "idleC", "idleD"};
            const MascotRun& r = runNamed(idles[draw(0, 3)]);
            play(r, 1);
        },
        {.iterations = 0});
}

// The praise takes two armed steps: a delay (100 ms unless given), then the length of the voice.
// pending_ is therefore set from the call to the voice's end, apart from the moment a step is
// running.
void Mascot::runcorrect(ReactionOptions o) {
    Global& g = app_.global();
    if (!g.auto_) ++g.countWin;
    control_.stopBaby();
    if (auto* f = control_.focusPort()) f->removeControls();
    // Taken before any step is armed; each step compares it with reaction_ to see whether another
    // run has started since.
    const std::uint64_t id = ++reaction_;
    const int ran = o.ran;
    auto done = std::move(o.onComplete);
    arm(o.time.value_or(100), [this, id, ran, done] {
        if (id != reaction_) return;
        const bool first = ran == 1 || (ran != 2 && draw(1, 2) == 1);
        play(runNamed(first ? "happy1" : "happy2"), first ? 10 : 1);
        lk::Audio& a = app_.audio();
        a.stop(kVoiceChannel);
        const lk::SoundPtr voice = this->voice("t" + std::to_string(draw(1, 8)));
        a.play(voice, {.channel = kVoiceChannel});
        arm(lk::Audio::getDuration(voice), [this, id, done] {
            if (id != reaction_) return;
            // Idling starts before the callback, so a run that the callback starts is not
            // overwritten by it.
            runnormal();
            if (done) done();
        });
    });
}

void Mascot::runincorrect(ReactionOptions o) {
    const std::uint64_t id = ++reaction_;
    auto done = std::move(o.onComplete);
    arm(o.time.value_or(200), [this, id, done] {
        if (id != reaction_) return;
        lk::Audio& a = app_.audio();
        a.stop(kVoiceChannel);
        const lk::SoundPtr voice = this->voice("f" + std::to_string(draw(1, 4)));
        // The voice's end belongs to this reaction: a later run (the praise
        // that stops the channel, for one) drops it.
        pending_ = true;
        a.play(voice,
               {.channel = kVoiceChannel, .onComplete = [this, id, done](const lk::SoundEvent&) {
                    if (id != reaction_) return;
                    pending_ = false;
                    // With a callback the mascot is not sent back to idling here; what follows is
                    // up to the callback.
                    if (done) {
                        done();
                    } else {
                        runnormal();
                    }
                }});
        // Remembered so that giveWay can tell this play from a praise on the same channel.
        tryAgainPlay_ = a.playOn(kVoiceChannel);
        play(runNamed("sad"), 1);
    });
}

void Mascot::runda(ReactionOptions o) {
    if (o.time) timeda = *o.time;
    const int loop = o.loop;
    ++reaction_;
    cancelTimer();
    play(runNamed("kick"), loop);
    clip_->setSpeed(0.25);
    // Allows timeda for each kick but the last, which gets 500 ms. With timeda 1050 and three
    // kicks, idling returns after 2600 ms.
    timer_ = app_.engine().motion().after(timeda * (loop - 1) + 500, [this] { runnormal(); });
}

// No timer is set, so the walk goes on until another run replaces it.
void Mascot::rungoright() {
    ++reaction_;
    cancelTimer();
    clip_->xScale = 0.6;
    play(runNamed("walk"), 0);
}

void Mascot::encourage() {
    // A praise or a try-again under way is not talked over (see runtalk).
    if (pending_) return;
    lk::Audio& a = app_.audio();
    const lk::SoundPtr hello = voice(kHello);
    a.stop(kVoiceChannel);
    a.play(hello, {.channel = kVoiceChannel});
    encouragementPlay_ = a.playOn(kVoiceChannel);
    // The voice's length is stored in timetalk, so it also serves later talks that give no time.
    runtalk({.time = lk::Audio::getDuration(hello), .ran = 1});
}

void Mascot::giveWay() {
    lk::Audio& a = app_.audio();
    const std::uint64_t on = a.playOn(kVoiceChannel);
    // Both remembered play numbers start at 0, so without this return a 0 would match
    // encouragementPlay_ and restart the idle loop.
    if (on == 0) return;
    if (on == encouragementPlay_) {
        a.stop(kVoiceChannel);
        runnormal();
    } else if (on == tryAgainPlay_) {
        a.stop(kVoiceChannel);
    }
}

void Mascot::runtalk(ReactionOptions o) {
    // Stored before the pending check, so a talk that gives way still changes the kept time.
    if (o.time) timetalk = *o.time;
    // The talk comes from the idle timers, which run on through a reaction;
    // it gives way to a praise or a try-again still under way, whose end is
    // what turns the page or gives the child the lesson back.
    if (pending_) return;
    const bool first = o.ran == 1 || (o.ran != 2 && draw(1, 2) == 1);
    ++reaction_;
    cancelTimer();
    play(runNamed(first ? "talk1" : "talk2"), 0);
    timer_ = app_.engine().motion().after(timetalk, [this] { runnormal(); });
}

}  // namespace lumeko
