#pragma once
// Find under the cover: three pictures stand on three pads and the question
// names one; then every picture is covered and the child taps a cover. The
// named one is shown big in the middle and wins; another shows its picture
// and word, draws the mascot's try-again and is covered again.
//   Egg: lily pads and eggs that crack open (animal words).
//   Cup: tree stumps and jelly cups that lift (the first picture list).
#include <string>
#include <vector>

#include "framework/lesson.hpp"
#include "platform/display/image.hpp"

namespace lumeko::lessons::memory {

struct CoverFindParams {
    enum class Kind { Egg, Cup };
    Kind kind = Kind::Egg;
};

class CoverFind : public LessonOf<CoverFindParams> {
  public:
    CoverFind(App& app, LessonInfo info, CoverFindParams params);

    struct Item : lk::Group {
        lk::ImagePtr root;   // the pad
        lk::ImagePtr obj;    // the picture
        lk::ImagePtr mask1;  // the cover
        lk::ImagePtr mask2;  // the cracked egg (eggs only)
        lk::SoundPtr sound;
        std::string word;
        int ind = 0;
        bool isOk = false;
        double objY = 0, maskY = 0;  // rest heights of picture and cover
    };
    using ItemPtr = std::shared_ptr<Item>;
    const std::vector<ItemPtr>& items() const { return items_; }
    int ran() const { return ran_; }
    const std::string& name() const { return name_; }

  protected:
    lk::GroupPtr buildContent() override;
    void start() override;
    void autoSolve() override;
    void afterPraise() override;

  private:
    void onCoverTouch(Item& item);
    // Opens the cover; `opened` when the picture shows, `said` when its word ends.
    void openCover(Item& item, std::function<void()> opened, std::function<void()> said);
    void closeCover(Item& item);
    void reveal();

    std::vector<ItemPtr> items_;
    std::vector<double> places_;
    int ran_ = 1;
    std::string name_;
    bool firstRun_ = true;
    lk::TweenHandle rise_;
};

}  // namespace lumeko::lessons::memory
