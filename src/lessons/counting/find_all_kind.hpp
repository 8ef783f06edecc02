#pragma once
// Twenty fruit pictures on a board, 4 to 20 of them the fruit that the
// caption names: each tap on a named one gives it the next number, shown on
// it and said; after the last, the last number comes back large.
#include <vector>

#include "lessons/counting/kit.hpp"

namespace lumeko::lessons::counting {

class FindAllKind : public CountingLesson {
  public:
    FindAllKind(App& app, LessonInfo info);

    struct Picture {
        lk::GroupPtr obj;
        lk::ImagePtr bg, num;
        std::string word;
        bool isOk = false;
        bool listening = false;
    };
    int named() const { return ran_ - 1; }
    const std::string& fruit() const { return fruit_; }
    const std::vector<Picture>& pictures() const { return obj_; }
    int counted() const { return count_ - 1; }

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    Question question() override;
    double showQuestion() override;

  private:
    void onTap(std::size_t i);
    // Counts the picture: its number k, shown on it and loaded.
    int countPicture(std::size_t i);
    void finale(std::size_t last);
    void fitOnBoard(lk::Group& view);

    int ran_ = 5;
    bool first_ = true;
    std::string fruit_;
    lk::SoundPtr sound_;
    std::vector<Picture> obj_;
    std::vector<Point> homes_;
};

}  // namespace lumeko::lessons::counting
