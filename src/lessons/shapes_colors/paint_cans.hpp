#pragma once
// Three paint cans poured one after another into a bucket.
#include <string>
#include <vector>

#include "framework/func.hpp"
#include "framework/lesson.hpp"

namespace lumeko::lessons::shapes_colors {

class PaintCans : public Lesson {
  public:
    using Lesson::Lesson;

    struct Can {
        lk::GroupPtr group;
        lk::ImagePtr bong, thung;
        std::string name;
        bool active = false;
        Point rest;
        Point bongScale;
    };
    const std::vector<Can>& cans() const { return cans_; }
    const std::vector<lk::ImagePtr>& blobs() const { return son_; }

    // The lesson's own shades, as fractions of 255.
    static const std::vector<std::pair<std::string, Rgb>>& colours();

  protected:
    lk::GroupPtr buildScenery() override;
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;

  private:
    bool onTap(std::size_t i);
    // Flies can i over the bucket and pours it; `poured` after the name ends.
    void pour(std::size_t i, lk::Ease blobEase, std::function<void()> poured);

    std::vector<Can> cans_;
    std::vector<lk::ImagePtr> son_;
    lk::ImagePtr bucket_;
    lk::GroupPtr gcolor_;
};

}  // namespace lumeko::lessons::shapes_colors
