#pragma once
// The mascot Tumbi: a 45-frame clip in the overlay's bottom left corner that
// idles, cheers a right answer, droops at a wrong one, kicks, walks and talks.
//
// The mascot keeps one timer of its own (outside the shared lists, so no
// sweep cuts a reaction short). Every run replaces the run before it, and a
// reaction's callback belongs to the play that asked for it: when the lesson
// starts over or is left before the callback is due, the callback is dropped.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio.hpp"
#include "platform/display/display_object.hpp"
#include "platform/motion/motion.hpp"

namespace lumeko {

class App;
class Control;
class MovieClip;

// The trailing options of runcorrect, runincorrect, runda and runtalk.
struct ReactionOptions {
    std::function<void()> onComplete = {};
    std::optional<double> time = {};
    int ran = 0;   // 1 or 2 picks a variant; anything else draws one
    int loop = 1;  // kicks, for runda
};

// One frame run of the clip.
struct MascotRun {
    const char* name;
    std::vector<int> frames;
    double speed;
    int loop;  // passes; 0 plays endlessly
};

class Mascot {
  public:
    Mascot(App& app, Control& control);
    ~Mascot();
    Mascot(const Mascot&) = delete;
    Mascot& operator=(const Mascot&) = delete;

    // `tumbi`: the mascot group (shadow `bong` under the clip `obj`).
    lk::GroupPtr group;
    lk::DisplayPtr bong;
    lk::DisplayPtr obj;  // the movie clip

    // Kept times: a value given once stays for later calls that give none.
    double timetalk = 2000;
    double timeda = 1050;

    void runnormal();
    void runcorrect(ReactionOptions options = {});
    void runincorrect(ReactionOptions options = {});
    void runda(ReactionOptions options = {});
    void rungoright();
    void runtalk(ReactionOptions options = {});
    // The encouragement of a child who has been idle: the talk (style 1) for
    // as long as the voice "hello" says it, on the mascot's channel. Neither
    // the talk nor this cuts a praise or a try-again under way: its end gives
    // the lesson back.
    void encourage();

    // Decodes the praise and comfort voices (the loading screen does this
    // with the shared sounds, off the path to the first frame). A voice not
    // loaded yet is loaded when it is first played.
    void loadVoices();

    // Stops the clip on frame n (the page does this before it changes scene).
    void stopAtFrame(int n);
    // A new play began: a reaction still waiting for its turn is dropped and
    // the mascot goes back to its idle loop.
    void dropReaction();
    // Stops its voice (a praise, a try-again, an encouragement) at once.
    void hush();
    // The lesson begins to speak: an encouragement still being said stops,
    // and so does a try-again (its end runs as if it had been said out, so
    // the lesson gets back what that end gives it). A praise goes on.
    void giveWay();

    // The run started last and whether a reaction step is still pending (tests).
    const std::string& currentRun() const { return current_; }
    bool reactionPending() const { return pending_; }
    // Frame shown now (tests and screenshots).
    int currentFrame() const;

    // The run table (frames, speed, passes), by name.
    static const MascotRun& runNamed(const std::string& name);

  private:
    void play(const MascotRun& run, int loops);
    void cancelTimer();
    void arm(double ms, std::function<void()> fn);
    int draw(int from, int to);
    const lk::SoundPtr& voice(const std::string& key);

    App& app_;
    Control& control_;
    std::shared_ptr<MovieClip> clip_;
    lk::TimerHandle timer_;
    // Bumped by every run; a voice completion of an older run does nothing.
    std::uint64_t reaction_ = 0;
    bool pending_ = false;
    std::string current_;
    // The plays of the mascot's channel that give way to the lesson.
    std::uint64_t encouragementPlay_ = 0, tryAgainPlay_ = 0;
};

}  // namespace lumeko
