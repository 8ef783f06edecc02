#pragma once
// Two neighbouring consonants side by side: each tap says one and lifts it
// away; both said wins.
#include <array>
#include <string>

#include "framework/lesson.hpp"
#include "platform/display/image.hpp"

namespace lumeko::lessons::letters {

class ConsonantPair : public Lesson {
  public:
    ConsonantPair(App& app, LessonInfo info);

    struct Item {
        lk::ImagePtr pic;
        std::string name;
        lk::SoundPtr sound;
        bool tapped = false;
    };
    const std::array<Item, 2>& letters() const { return items_; }

  protected:
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;

  private:
    bool onTap(std::size_t i);

    std::array<Item, 2> items_;
};

}  // namespace lumeko::lessons::letters
