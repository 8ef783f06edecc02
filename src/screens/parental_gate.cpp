/*
 * Shows a gate that lets an action run only after three numbers are pressed in the order given in
 * words. createParentalGates() stores the two actions and builds the picture, and newCode() draws
 * the numbers. Each button release goes to pressNumber(), which either collects, passes or starts
 * over. At most one gate is up at a time, held in gate_, and both ways out go through close()
 * before the stored action runs.
 */
#include "screens/parental_gate.hpp"

#include <algorithm>

#include "framework/app.hpp"
#include "framework/func.hpp"
#include "platform/engine.hpp"
#include "platform/system/log.hpp"
#include "screens/screens.hpp"

namespace lumeko {
namespace {

constexpr const char* kFolder = "module/mParentalGates/";
constexpr const char* kWords[] = {"One", "Two", "Three", "Four", "Five", "Six"};
// The number buttons in gate space (the stage position doubled).
constexpr double kNumberX[] = {800, 1100, 1400};
constexpr double kNumberY[] = {332, 641};

}  // namespace

ParentalGates::ParentalGates(App& app) : app_(app) {}

ParentalGates& parentalGates(App& app) {
    // The cast gives null both when no module is set and when it has another type, so one test
    // covers both.
    auto* gates = dynamic_cast<ParentalGates*>(app.parentalGate());
    if (!gates) throw std::logic_error("the module parentalGates is not made (yet)");
    return *gates;
}

// The overlay layer would otherwise keep the gate on screen, with button handlers that still point
// to this object.
ParentalGates::~ParentalGates() {
    if (gate_) gate_->removeSelf();
}

// {4, 1, 6} gives "Four, One, Six". Numbers outside 1 to 6 are left out, so {4, 9, 6} gives "Four,
// Six", and an empty code gives an empty text.
std::string ParentalGates::codeText(const std::vector<int>& code) {
    std::string out;
    for (int n : code) {
        if (n < 1 || n > 6) continue;
        if (!out.empty()) out += ", ";
        out += kWords[n - 1];
    }
    return out;
}

ParentalGatePtr ParentalGates::createParentalGates(std::function<void()> onPass,
                                                   std::function<void()> onBack) {
    const std::string* platform = app_.engine().scenes().variable<std::string>("platformName");
    // A platform variable that is not set counts as "not ios": the action runs at once and onBack
    // is dropped.
    if (!platform || *platform != "ios") {
        if (onPass) onPass();
        return nullptr;
    }
    // Must come before the new actions are stored, because close() clears both.
    if (gate_) close();
    onPass_ = std::move(onPass);
    onBack_ = std::move(onBack);

    auto gate = std::make_shared<ParentalGate>();
    gate_ = gate;
    gate->xScale = gate->yScale = 0.5;
    auto& input = app_.engine().input();

    gate->bg = app_.newImage(gate.get(), std::string(kFolder) + "bg.png");
    gate->bg->x = 800;
    gate->bg->y = 480;
    // The gate is modal by touch: nothing below it can be touched.
    gate->bg->isHitTestable = true;
    input.addTouchListener(*gate->bg, [](const lk::TouchEvent&) { return true; });

    for (int n = 1; n <= 6; ++n) {
        const std::string file = std::string(kFolder) + std::to_string(n) + ".png";
        auto b = lk::Button::create(input, {.id = "btNumber" + std::to_string(n),
                                            .defaultFile = file,
                                            .overFile = file,
                                            .label = "",
                                            .font = "GosmickSansBold.ttf",
                                            .fontSize = 30});
        b->setField("value", n);
        // Three columns, two rows: n = 5 gives column 1, row 1, so (1100, 641) in gate space.
        b->x = kNumberX[(n - 1) % 3];
        b->y = kNumberY[(n - 1) / 3];
        app_.func().ScalseObj(*b);
        b->setOnRelease([this, n](const lk::ButtonEvent&) { pressNumber(n); });
        gate->insert(b);
        gate->btNumber[std::size_t(n - 1)] = b;
    }

    gate->text = app_.newImage(gate.get(), std::string(kFolder) + "text.png");
    gate->text->x = 295;
    gate->text->y = 400;
    app_.func().ScalseObj(*gate->text);

    gate->viewCode = lk::Text::create({.text = "",
                                       .font = "GosmickSansBold.ttf",
                                       .fontSize = 40,
                                       .color = {32 / 255.0, 179 / 255.0, 121 / 255.0, 1}});
    gate->viewCode->x = 295;
    gate->viewCode->y = 510;
    app_.func().ScalseObj(*gate->viewCode);
    gate->insert(gate->viewCode);

    const std::string back = std::string(kFolder) + "back.png";
    gate->btBack =
        lk::Button::create(input, {.id = "btBack",
                                   .defaultFile = back,
                                   .overFile = back,
                                   .onRelease = [this](const lk::ButtonEvent&) { pressBack(); }});
    gate->btBack->x = 100;
    gate->btBack->y = 800;
    app_.func().ScalseObj(*gate->btBack);
    gate->insert(gate->btBack);

    // Needs gate_, the six buttons and viewCode in place, since it writes to all of them.
    newCode();
    // Above the scene and the lesson overlay.
    app_.engine().stage().overlayLayer().insert(gate);
    return gate;
}

// Draws three different numbers by taking each one out of the pool. Index 3 of {1, 2, 3, 4, 5, 6}
// gives 4, index 0 of the rest gives 1, and index 3 of {2, 3, 5, 6} gives 6. They must differ,
// because a pressed button is hidden and could not be pressed a second time.
void ParentalGates::newCode() {
    if (!gate_) return;
    std::vector<int> pool = {1, 2, 3, 4, 5, 6};
    gate_->code.clear();
    for (int i = 0; i < 3; ++i) {
        const int k = app_.global().random.range(0, int(pool.size()) - 1);
        gate_->code.push_back(pool[std::size_t(k)]);
        pool.erase(pool.begin() + k);
    }
    gate_->value.clear();
    gate_->viewCode->setText(codeText(gate_->code));
    for (auto& b : gate_->btNumber) b->isVisible = true;
}

void ParentalGates::pressNumber(int n) {
    if (!gate_ || n < 1 || n > 6) return;
    auto& b = gate_->btNumber[std::size_t(n - 1)];
    // A pressed number is hidden until the next code.
    if (!b->isVisible) return;
    playClick(app_);
    gate_->value.push_back(n);
    b->isVisible = false;
    // Nothing is judged before the third press, so an early mistake does not show. Order counts:
    // 4, 6, 1 fails against 4, 1, 6 and leads to a new code.
    if (gate_->value.size() < 3) return;
    if (gate_->value == gate_->code) {
        // Moved out first because close() clears onPass_. The gate is gone before the action runs,
        // so the action may change the scene or open another gate.
        auto pass = std::move(onPass_);
        close();
        if (pass) pass();
        return;
    }
    newCode();
}

void ParentalGates::pressBack() {
    if (!gate_) return;
    playClick(app_);
    auto back = std::move(onBack_);
    close();
    if (back) back();
}

void ParentalGates::close() {
    // gate_ is already null when the group is removed, so a second call finds nothing to do.
    auto gate = std::move(gate_);
    gate_.reset();
    onPass_ = nullptr;
    onBack_ = nullptr;
    // The touch dispatch holds the pressed button until its handler returns.
    if (gate) gate->removeSelf();
}

}  // namespace lumeko
