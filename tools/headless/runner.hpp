#pragma once
// The headless scenario runner: boots the app on the virtual clock, runs a
// script, writes screenshots, display-tree dumps and a JSON-lines log.
//
// Script: one command a line, `#` starts a comment.
//   wait MS                    advance app time (update only, no rendering)
//   tap X Y                    touch down and up at a stage point
//   drag X1 Y1 X2 Y2 MS        touch down, move over MS, up
//   tapimg PATTERN             tap the topmost visible, touchable picture whose file name contains
//   PATTERN taptext TEXT               tap the topmost visible, touchable text showing TEXT key
//   NAME                   key down and up ("escape", "back", "left", ...) suspend / resume system
//   events alert BUTTON               answer the open alert shot NAME                  render and
//   write SHOTS/NAME.png dump NAME                  write the display tree to SHOTS/NAME.json
//   expect scene NAME          fail unless NAME is the current scene
//   until scene NAME MS        advance until NAME is current; fail after MS
//   goto SCENE                 open a scene by name as the chooser would (any
//                              registered scene, also those no button leads to)
//   stats                      print the live counters (timers, tweens, listeners, objects)
//   quit                       stop here
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine.hpp"

namespace lumeko {

class App;

struct RunnerResult {
    int failures = 0;  // failed expectations and commands
    bool quit = false;
};

class Runner {
  public:
    Runner(lk::Engine& engine, std::string shotsDir);

    // Runs one command line; false once the script should stop (quit).
    bool runLine(const std::string& line, int lineNo);
    RunnerResult runScript(std::istream& in);
    // Plays for ms of app time, writing a screenshot every shotEveryMs.
    void autoplay(double ms, double shotEveryMs);
    // One frame of autoplay: a screenshot when one is due (every shotEveryMs
    // of app time), then a step. False once endMs has passed or the app quit.
    bool autoplayFrame(double endMs, double shotEveryMs);

    int failures() const { return failures_; }
    // The app the script plays (goto needs its chooser); unset: the engine only.
    void setApp(App* app) { app_ = app; }

    // The display tree as JSON: kind, name, file or text, stage bounds, alpha,
    // visible, children.
    static nlohmann::json dumpTree(const lk::DisplayObject& obj);

  private:
    double nextShot_ = -1;
    void fail(const std::string& msg, int lineNo);
    void tapAt(double x, double y);
    void gotoScene(const std::string& name, int lineNo);
    bool shot(const std::string& name);
    std::string outPath(const std::string& name, const std::string& ext) const;

    lk::Engine& engine_;
    App* app_ = nullptr;
    std::string shotsDir_;
    int failures_ = 0;
    int shotCount_ = 0;
};

}  // namespace lumeko
