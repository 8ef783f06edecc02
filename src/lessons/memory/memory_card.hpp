#pragma once
// The memory card and what every card lesson does with it: a plate, a
// content picture and a cover that squashes flat to show the picture and
// stretches back to hide it. CardLesson builds the cards in a row or a grid,
// deals them face up at fresh places at every start, covers them after a
// preview and flips single cards open and shut; the families add the game.
#include <functional>
#include <string>
#include <vector>

#include "controls/preset_controls.hpp"
#include "framework/func.hpp"
#include "framework/lesson.hpp"
#include "lessons/memory/kit.hpp"
#include "platform/display/image.hpp"

namespace lumeko::lessons::memory {

enum class Content { Vocabulary, Shape, Number, Letter };

// How one lesson's cards look and are drawn.
struct CardLook {
    Content content = Content::Vocabulary;
    int cards = 3;
    int perRow = 0;      // cards in a grid row; 0: one single row
    double gap = 50;     // points between neighbouring cards
    double plate = 0.8;  // plate and cover
    double picture = 0.8;
    double twoDigit = 0;      // numbers from 10 up (0: as `picture`)
    double triangle = 0;      // the triangle (0: as `picture`)
    bool shapeLayer = false;  // "shape/<name>2.png" instead of "shape/<name>1.png"
    // Vocabulary: every letter after the first is drawn from the copy less
    // its last entry ("z" never comes); otherwise from its first 24 entries.
    bool laterLettersSkipLast = true;
};

// Draws contents of one kind without repeats: each value drawn leaves the
// working copy before the next draw.
class ValueDraw {
  public:
    ValueDraw(Global& g, const CardLook& look);
    std::string next();

  private:
    Global& g_;
    const CardLook& look_;
    std::vector<std::string> copy_;
    int drawn_ = 0;
};

class Card : public lk::Group {
  public:
    lk::ImagePtr bg;    // the plate "memory/the1.png"
    lk::ImagePtr obj;   // the content picture
    lk::ImagePtr card;  // the cover "memory/the<k>.png"
    lk::SoundPtr sound;
    int ind = 0;      // 1.. in build order
    std::string val;  // the content: word, shape name, number or letter
    bool isOk = false;
    bool isClick = false;
    bool isOpen = false;
    bool gone = false;  // left the table in this game
    lk::TweenHandle tween;
    // Face up: the cover is transparent (and flat).
    bool faceUp() const { return card->alpha < 1; }
};
using CardPtr = std::shared_ptr<Card>;

class CardLesson : public Lesson {
  public:
    CardLesson(App& app, LessonInfo info, CardLook look);

    const std::vector<CardPtr>& cards() const { return cards_; }
    const CardLook& look() const { return look_; }
    int cover() const { return cover_; }
    // The tint of the shapes (white when the game has none).
    const lk::Color& shapeTint() const { return tint_; }
    const std::vector<Point>& places() const { return places_; }

  protected:
    lk::GroupPtr buildContent() override;
    void cleanUp() override;

    // The content of every card, in build order.
    virtual std::vector<std::string> drawValues(ValueDraw& draw) = 0;
    // A touch that begins on a card (the card listens from its build).
    virtual void onCardTouch(Card& card) = 0;

    // The deal: every card face up at a drawn place, covered `previewMs`
    // later; `covered` runs when the covering begins (by default input
    // opens 500 ms later and the cards go to the remote).
    void deal(double previewMs, std::function<void()> covered = {});
    // Input opens and, on the TV platform, the cards go to the remote left to right.
    void openInput();
    virtual RemoteOffer focusOptions() const { return {.typeChoice = "multi"}; }

    void openCard(Card& c, std::function<void()> then = {});
    void closeCard(Card& c, std::function<void()> then = {});
    void leaveCard(Card& c, std::function<void()> then = {});
    void pulse(Card& c);
    // The card's word on channel 2, cutting the word before, and once it has
    // ended `then` with the card (not when the card is gone by then).
    void sayCard(Card& c, std::function<void(Card&)> then);
    void sparkle(Card& c, SparkleOptions o, bool atPicture = false);
    Card* byInd(int ind);
    // A colour row from yellow to purple, as a tint.
    lk::Color drawColour();
    double length(const lk::SoundPtr& s) const;

  private:
    CardLook look_;
    std::vector<CardPtr> cards_;
    std::vector<Point> places_;
    lk::Color tint_{1, 1, 1, 1};
    int cover_ = 2;
};

}  // namespace lumeko::lessons::memory
