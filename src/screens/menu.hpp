#pragma once
// The main menu "script.menu", the app's home screen: an animated landscape
// (a pulsing sun, drifting clouds, three windmills, two butterflies and the
// mascot), the logo, the play button (the logo and the mascot do the same:
// into the category chooser), the settings button, the sticker album behind
// the parental gate, and an invisible more-apps button. Each visit builds it
// anew; it removes itself 200 ms after it is hidden.
//
// MenuScenery builds the landscape; the second menu layout uses it too.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/lib/movieludra.hpp"
#include "platform/display/image.hpp"
#include "platform/scene/scene.hpp"
#include "platform/widget/button.hpp"

namespace lumeko {

class App;

struct MenuSceneryOptions {
    // Whether a touch on the sun or the blades plays the click.
    bool clicks = true;
    // The sun at (0.4 x its width, 50) in a group at scale 1 (the menu), or
    // at this place inside its group (the second layout: (480, 60)).
    bool sunAtFixedPlace = false;
    double sunX = 480, sunY = 60;
    // Where the mascot's group stands: the menu's rule (x = 400 + 0.9 x its
    // shown width, y = 290), or centred here.
    bool mascotAtFixedPlace = false;
    double mascotX = 400, mascotY = 370;
};

// The landscape of the menu group, back to front: background, sun, clouds,
// windmills, mascot, butterflies. Its tweens and repeating timers go into
// the shared lists of global.
class MenuScenery {
  public:
    // Builds the pictures; start() sets them moving.
    MenuScenery(App& app, lk::Group& group, MenuSceneryOptions options);
    // The sun's pulse, the clouds, the blades, the mascot's runs and the
    // butterflies' flights (once).
    void start();

    // A butterfly's flights: start, clip speed, the two waypoints, how often
    // and how long it flies, and the x-scale that sends it to waypoint A.
    struct Flight {
        double x, y, xScale, speed;
        double ax, ay, bx, by;
        double every, time;
        double aWhenXScale;
    };

    struct Windmill {
        lk::GroupPtr coi;
        lk::ImagePtr quat;  // the blades
        bool isxoay = true;
        lk::TimerHandle timer;
    };

    std::shared_ptr<lk::Group> mattroi;  // the sun's group
    lk::ImagePtr sun, glow;
    lk::GroupPtr may;  // the clouds' group
    std::vector<std::shared_ptr<Windmill>> coi;
    lk::GroupPtr mascot;  // clip and shadow
    MovieClipPtr tumbi;
    std::vector<MovieClipPtr> buom;

    // Stops or restarts windmill i's blades (as a touch on them does).
    void toggleWindmill(Windmill& w);
    // The press squash: 200, 100 and 100 ms in-quad, from the rest scale.
    static void squash(App& app, const lk::DisplayPtr& obj);

  private:
    void buildSun();
    void addCloud();
    void buildWindmills();
    void buildMascot();
    void playMascotRun();
    void buildButterflies();
    void flyButterfly(const MovieClipPtr& clip, const Flight& f);
    void turnBlades(Windmill& w);
    void pulseGlow(bool grow);

    App& app_;
    lk::Group& group_;
    MenuSceneryOptions options_;
    bool started_ = false;
};

class MenuScene : public lk::Scene {
  public:
    explicit MenuScene(App& app) : app_(app) {}

    void create(const lk::SceneEvent& ev) override;
    void show(const lk::SceneEvent& ev) override;
    void hide(const lk::SceneEvent& ev) override;

    // The menu group and its parts.
    lk::GroupPtr group;
    std::unique_ptr<MenuScenery> scenery;
    lk::ImagePtr logo, badge;
    lk::ButtonPtr btnlearn, btConfigure, btGift, btMoreApps;

    // What the buttons do on release (also the controller layer's press).
    void openChooser();
    void openSettings();
    void openAlbum();
    void openMoreApps();

  private:
    void buildLogo();
    void buildButtons();
    void playMusic();
    // The parental gate, then the scene `to`, while the menu is still on show.
    void leaveThroughGate(const char* to);

    App& app_;
    std::string sceneName_;
};

}  // namespace lumeko
