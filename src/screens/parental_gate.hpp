#pragma once
// The parental gate `mParentalGates`: before the sticker album (and the
// cross-promotion links) a grown-up is asked to press three of six number
// buttons in the order the gate names them in words ("Four, One, Six"). Only
// on "ios"; on every other platform the action happens at once.
//
//   parentalGates(app).createParentalGates([&] { openAlbum(); });
//
// The gate lies above everything (the scene and the lesson overlay) and takes
// every touch while it is up. A full wrong entry starts over with a new code;
// the gate removes itself before it calls onPass or onBack.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/app_parts.hpp"
#include "platform/display/image.hpp"
#include "platform/display/text.hpp"
#include "platform/widget/button.hpp"

namespace lumeko {

class App;

// One gate on screen: a group at scale 0.5 whose children are laid out in a
// 1600 x 960 space.
class ParentalGate : public lk::Group {
  public:
    lk::ImagePtr bg;
    std::array<lk::ButtonPtr, 6> btNumber;
    lk::ImagePtr text;
    lk::TextPtr viewCode;
    lk::ButtonPtr btBack;

    // The three numbers to press, in order, and the ones pressed so far.
    std::vector<int> code;
    std::vector<int> value;
};
using ParentalGatePtr = std::shared_ptr<ParentalGate>;

class ParentalGates : public AppModule {
  public:
    explicit ParentalGates(App& app);
    ~ParentalGates() override;
    ParentalGates(const ParentalGates&) = delete;
    ParentalGates& operator=(const ParentalGates&) = delete;

    // On "ios": builds a gate with a fresh code and returns it. Elsewhere:
    // calls onPass before returning and returns null. A gate already up is
    // replaced (without calling its actions).
    ParentalGatePtr createParentalGates(std::function<void()> onPass,
                                        std::function<void()> onBack = {});

    // The gate on screen, or null.
    ParentalGatePtr current() const { return gate_; }

    // The code as the gate names it: "Four, One, Six".
    static std::string codeText(const std::vector<int>& code);
    // What a number button's release does (also for tests).
    void pressNumber(int n);
    void pressBack();

  private:
    void newCode();
    void close();

    App& app_;
    ParentalGatePtr gate_;
    std::function<void()> onPass_, onBack_;
};

// The app's parental gate (made at start-up by the boot's parts); throws
// std::logic_error before start-up made it.
ParentalGates& parentalGates(App& app);

}  // namespace lumeko
