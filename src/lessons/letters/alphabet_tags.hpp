#pragma once
// The alphabet on hanging tags, nine to a page on three pages in one strip:
// tap every letter of the page on show; a finished page slides away.
#include <functional>
#include <string>
#include <vector>

#include "framework/lesson.hpp"
#include "framework/lib/mathlib.hpp"

namespace lumeko::lessons::letters {

class AlphabetTags : public Lesson {
  public:
    using Lesson::Lesson;

    struct Tagged {
        lk::ImagePtr pic;  // the letter
        std::string name;
        bool ok = false;      // tapped
        bool loaded = false;  // its sound is in the shared table
    };
    const std::vector<Tagged>& letters() const { return obj_; }
    const std::vector<lk::ImagePtr>& tags() const { return bang_; }
    const lk::GroupPtr& strip() const { return galphabet_; }
    int idg() const { return idg_; }
    int len() const { return len_; }

    // Where tag k (1..27) stands in the strip, and its page (1..3).
    static int pageOf(int k) { return (k - 1) / 9 + 1; }
    static Point tagPlace(int k);

  protected:
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;

  private:
    bool onTap(std::size_t i);
    // Stars, the pulse and the exit, and the letter on channel 2 (`begun` as
    // it begins, with its length).
    void sayAndVanish(std::size_t i, std::function<void(double)> begun = {});
    // The letter's sound goes into the shared table when it is first needed.
    void loadOnce(std::size_t i);
    void turnStripPage();
    void showPage(int page, double alpha);
    // The letters of a page, 0-based (nine; eight on page 3).
    std::vector<std::size_t> lettersOf(int page) const;

    std::vector<Tagged> obj_;
    std::vector<lk::ImagePtr> bang_;
    lk::GroupPtr galphabet_;
    int idg_ = 1;
    int len_ = 1;
};

}  // namespace lumeko::lessons::letters
