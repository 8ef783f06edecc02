// The backend's contract: the stage stretched to the output, content scale,
// and SDL input turned into stage-space events. Events are injected with
// SDL_PushEvent, as the OS would deliver them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/backend/backend.hpp"
#include "platform/display/capture.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"

namespace {

// Polls until nothing is left. Queued input that yields no event is skipped inside poll rather
// than ending the loop, so one drain empties the queue.
std::vector<lk::BackendEvent> drain(lk::Backend& b) {
    std::vector<lk::BackendEvent> out;
    lk::BackendEvent e;
    while (b.poll(e)) out.push_back(e);
    return out;
}

// Coordinates are output pixels. Motion and button events are different members of the SDL_Event
// union, so each kind has its own fields to fill.
void pushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
    }
    SDL_PushEvent(&e);
}

// SDL gives finger positions as fractions of the window, 0 to 1, not as pixels.
void pushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

// Just the keycode is set and the scancode stays 0, so a key's name has to come from the keycode.
void pushKey(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
}

void pushWindow(Uint8 ev) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = ev;
    SDL_PushEvent(&e);
}

class RenderBackend : public ::testing::Test {
  protected:
    void SetUp() override {
        // Twice as wide as the stage, same height: x and y factors differ.
        backend_ = lk::Backend::create({.headless = true, .width = 1600, .height = 480});
        // A fatal failure here makes gtest skip the test body, so the tests may use backend_
        // without checking it.
        ASSERT_TRUE(backend_);
        drain(*backend_);  // the window's own start-up events
    }
    // Freed with the fixture after each test. A second backend is refused while one lives, so the
    // next SetUp depends on that.
    std::unique_ptr<lk::Backend> backend_;
};

TEST_F(RenderBackend, StageIsStretchedToTheOutput) {
    EXPECT_EQ(lk::Backend::current(), backend_.get());
    EXPECT_EQ(backend_->outputWidth(), 1600);
    // Points per pixel: the stage is 800 x 480, so 800 / 1600 = 0.5 across and 480 / 480 = 1 down.
    EXPECT_DOUBLE_EQ(backend_->contentScale().sx, 0.5);
    EXPECT_DOUBLE_EQ(backend_->contentScale().sy, 1.0);
    auto stage = lk::Group::create();
    auto r = lk::Rect::create(100, 100, 20, 20);
    r->setFillColor({1, 0, 0});
    stage->insert(r);
    backend_->render(*stage);
    auto px = backend_->readPixels();
    ASSERT_EQ(px.width, 1600);
    // The rect is centred on its position and covers 90 to 110 points each way, which is pixels
    // 180 to 220 across and 90 to 110 down. So x 215 is inside only when stretched, and y 115 lies
    // below the rect.
    EXPECT_GT(px.at(200, 100).r, 200);  // stage x 100 -> pixel 200
    EXPECT_GT(px.at(215, 100).r, 200);  // 20 points wide -> 40 pixels
    EXPECT_LT(px.at(100, 100).r, 50);
    EXPECT_LT(px.at(200, 115).r, 50);  // 20 points tall -> 20 pixels
    double ox, oy;
    backend_->stageToOutput(400, 240, ox, oy);
    EXPECT_EQ(ox, 800);
    EXPECT_EQ(oy, 240);
    backend_->present();
    // Reading after present still gives the last frame.
    EXPECT_GT(backend_->readPixels().at(200, 100).r, 200);
    // A second backend is refused while this one lives.
    EXPECT_EQ(lk::Backend::create({.headless = true}), nullptr);
}

TEST_F(RenderBackend, TextIsRasterisedAtOutputScaleAndMeasuredInPoints) {
    // The output is 2 pixels per point on x: glyphs are drawn twice as big and
    // the text's size stays in points.
    auto t = lk::Text::create({.text = "Hello", .font = "absent.ttf", .fontSize = 40});
    ASSERT_TRUE(t->texture());
    EXPECT_GT(t->width(), 60);
    EXPECT_LT(t->width(), 160);
    EXPECT_NEAR(t->texture()->width(), 2 * t->width(), 1);
    // The height doubles too, though y has one pixel per point: one factor serves both axes, so
    // the glyphs keep their proportions.
    EXPECT_NEAR(t->texture()->height(), 2 * t->height(), 1);
    auto w = lk::Text::create({.text = "a b c d e f", .font = "absent.ttf", .wrapWidth = 50});
    // A wrapped text reports the wrap width itself as its width.
    EXPECT_EQ(w->width(), 50);
}

TEST_F(RenderBackend, CaptureIsAtOutputPixelsAndSizedInPoints) {
    auto r = lk::Rect::create(100, 100, 20, 20);
    r->setFillColor({0, 1, 0});
    // The rect sits in no group, and the buffer covers just the object: 20 points become 40 pixels
    // across and stay 20 down.
    auto px = lk::captureToPixels(*r);
    EXPECT_EQ(px.width, 40);
    EXPECT_EQ(px.height, 20);
    EXPECT_GT(px.at(20, 10).g, 240);
    auto img = lk::capture(*r);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width(), 20);
    EXPECT_EQ(img->height(), 20);
    // The image measures 20 points like the object, while its texture keeps every output pixel.
    EXPECT_EQ(img->texture()->width(), 40);
}

TEST_F(RenderBackend, MouseBecomesPointerZeroInStagePoints) {
    pushMouse(SDL_MOUSEMOTION, 10, 10);  // no button held: no event
    pushMouse(SDL_MOUSEBUTTONDOWN, 400, 240);
    pushMouse(SDL_MOUSEMOTION, 800, 120);
    // SDL can also report a touch as a mouse event, marked with this id. The finger event already
    // carries the touch, so taking both would count it twice.
    pushMouse(SDL_MOUSEBUTTONDOWN, 800, 120, SDL_TOUCH_MOUSEID);  // synthetic from touch
    pushMouse(SDL_MOUSEBUTTONUP, 1600, 480);
    auto ev = drain(*backend_);
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].type, lk::BackendEventType::PointerDown);
    EXPECT_EQ(ev[0].pointerId, 0);
    // Pixels times the content scale: 400 * 0.5 across, 240 * 1 down.
    EXPECT_DOUBLE_EQ(ev[0].x, 200);
    EXPECT_DOUBLE_EQ(ev[0].y, 240);
    EXPECT_EQ(ev[1].type, lk::BackendEventType::PointerMove);
    EXPECT_DOUBLE_EQ(ev[1].x, 400);
    EXPECT_DOUBLE_EQ(ev[1].y, 120);
    EXPECT_EQ(ev[2].type, lk::BackendEventType::PointerUp);
    EXPECT_DOUBLE_EQ(ev[2].x, 800);
    EXPECT_DOUBLE_EQ(ev[2].y, 480);

    // Losing focus with the button held cancels the touch.
    pushMouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    pushMouse(SDL_MOUSEBUTTONUP, 10, 10);  // a late release is not a second end
    ev = drain(*backend_);
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[1].type, lk::BackendEventType::PointerCancel);
}

// Fingers are numbered from 1, as 0 is the mouse. A finger keeps its id until it lifts: 700 gets
// 1, 900 gets 2, and 1100 takes 1 once 700 has gone.
TEST_F(RenderBackend, FingersGetSmallStableIds) {
    pushFinger(SDL_FINGERDOWN, 700, 0.5f, 0.5f);
    pushFinger(SDL_FINGERDOWN, 900, 0.25f, 0.75f);
    pushFinger(SDL_FINGERMOTION, 900, 0.5f, 1.0f);
    pushFinger(SDL_FINGERUP, 700, 0.5f, 0.5f);
    pushFinger(SDL_FINGERDOWN, 1100, 0.0f, 0.0f);
    pushFinger(SDL_FINGERUP, 4242, 0.0f, 0.0f);  // never went down: ignored
    auto ev = drain(*backend_);
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev[0].pointerId, 1);
    // Half of the 800-point stage width; the output's 1600 pixels do not enter into it.
    EXPECT_DOUBLE_EQ(ev[0].x, 400);
    EXPECT_DOUBLE_EQ(ev[0].y, 240);
    EXPECT_EQ(ev[1].pointerId, 2);
    EXPECT_EQ(ev[2].type, lk::BackendEventType::PointerMove);
    EXPECT_EQ(ev[2].pointerId, 2);
    EXPECT_DOUBLE_EQ(ev[2].y, 480);
    EXPECT_EQ(ev[3].type, lk::BackendEventType::PointerUp);
    EXPECT_EQ(ev[3].pointerId, 1);
    EXPECT_EQ(ev[4].pointerId, 1);  // the freed id is reused
}

TEST_F(RenderBackend, KeyNames) {
    const std::pair<SDL_Keycode, const char*> keys[] = {
        {SDLK_ESCAPE, "escape"}, {SDLK_AC_BACK, "back"},
        {SDLK_UP, "up"},         {SDLK_DOWN, "down"},
        {SDLK_LEFT, "left"},     {SDLK_RIGHT, "right"},
        {SDLK_RETURN, "enter"},  {SDLK_KP_ENTER, "enter"},
        {SDLK_SPACE, "space"},   {SDLK_a, "a"},
        {SDLK_z, "z"},           {SDLK_7, "7"},
        {SDLK_F2, "f2"},
    };
    // Down and up must give the same name, or code that tracks held keys by name would miss the
    // release.
    for (const auto& [k, name] : keys) {
        pushKey(SDL_KEYDOWN, k);
        pushKey(SDL_KEYUP, k);
        auto ev = drain(*backend_);
        ASSERT_EQ(ev.size(), 2u) << name;
        EXPECT_EQ(ev[0].type, lk::BackendEventType::KeyDown);
        EXPECT_EQ(ev[0].key, name);
        EXPECT_EQ(ev[1].type, lk::BackendEventType::KeyUp);
        EXPECT_EQ(ev[1].key, name);
    }
}

TEST_F(RenderBackend, SuspendResumeQuitAndRawHandlers) {
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    SDL_Event bg{};
    bg.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&bg);  // the same suspension: not reported twice
    // One suspended state covers both causes, so the first restore resumes and the second changes
    // nothing: five events in, three out.
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    auto ev = drain(*backend_);
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].type, lk::BackendEventType::Suspend);
    EXPECT_EQ(ev[1].type, lk::BackendEventType::Resume);
    EXPECT_EQ(ev[2].type, lk::BackendEventType::Quit);

    // Raw handlers see events first; what they consume is not translated.
    std::vector<Uint32> seen;
    // Returning true consumes the event. The lambda refers to the local seen, while backend_
    // outlives the test body, so the handler has to be removed before seen goes out of scope.
    const int id = backend_->addRawHandler([&](const void* raw) {
        const auto& e = *static_cast<const SDL_Event*>(raw);
        seen.push_back(e.type);
        return e.type == SDL_CONTROLLERBUTTONDOWN ||
               (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_q);
    });
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    SDL_PushEvent(&pad);
    pushKey(SDL_KEYDOWN, SDLK_q);
    pushKey(SDL_KEYDOWN, SDLK_w);
    ev = drain(*backend_);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].key, "w");
    // The list holds the consumed events as well as the one let through, in the order they were
    // pushed.
    EXPECT_EQ(seen, (std::vector<Uint32>{SDL_CONTROLLERBUTTONDOWN, SDL_KEYDOWN, SDL_KEYDOWN}));
    backend_->removeRawHandler(id);
    pushKey(SDL_KEYDOWN, SDLK_q);
    ev = drain(*backend_);
    // With the handler gone, the q it used to consume is translated, and seen stays at three.
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
