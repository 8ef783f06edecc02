#pragma once
// One picture comes in, the child taps it and hears its word, and the lesson
// is won: a fruit, an animal (with its cry) or an everyday item on a hanging
// board; an action word growing in; or the dark silhouette of a fruit, animal
// or item on a white board, over which the coloured picture grows.
#include <string>

#include "framework/lesson.hpp"

namespace lumeko::lessons::verbs_nouns {

struct SinglePictureParams {
    enum class Kind { Fruit, Animal, Item, Verb, Hidden };
    Kind kind = Kind::Fruit;
};

class SinglePicture : public LessonOf<SinglePictureParams> {
  public:
    using LessonOf::LessonOf;

    // For tests: the picture to tap (the silhouette of the hidden word), the
    // word, the coloured picture of the hidden word, the verb group drawn last.
    lk::DisplayPtr picture() const { return pic_; }
    const std::string& word() const { return word_; }
    lk::DisplayPtr colouredPicture() const { return coloured_; }
    int verbGroup() const { return verbGroup_; }
    bool hasCry() const { return cry_ != nullptr; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    Question question() override;
    void start() override;
    void autoSolve() override;
    double leave() override;
    void afterPraise() override;

  private:
    bool noun() const;
    bool onTap();
    void growColoured();

    lk::ImagePtr pic_;
    lk::ImagePtr coloured_;
    std::string word_;
    std::string askKey_;
    lk::SoundPtr sound_;
    lk::SoundPtr cry_;
    int verbGroup_ = 1;
};

}  // namespace lumeko::lessons::verbs_nouns
