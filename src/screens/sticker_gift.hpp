#pragma once
// The sticker album "script.sticker_gift": the ten small and the ten large
// stickers on two tabs, each standing on a plate with the number of times the
// child has won it (the counts of `_appGift` in memory when the album opens).
// The small tab is active at every opening. The back button writes the
// settings as global holds them and returns to the menu.
#include <array>
#include <memory>
#include <string>

#include "platform/display/image.hpp"
#include "platform/display/text.hpp"
#include "platform/scene/scene.hpp"
#include "platform/widget/button.hpp"
#include "screens/app_settings.hpp"

namespace lumeko {

class App;

// One sticker with its count: the plate, the count (a picture, or a text for
// a count that has no picture) and the sticker standing on the plate.
class AlbumItem : public lk::Group {
  public:
    lk::ImagePtr plate;
    lk::DisplayPtr count;  // an image "image/number/<n>.png", or a text
    lk::ImagePtr sticker;
    int value = 0;
};
using AlbumItemPtr = std::shared_ptr<AlbumItem>;

class AlbumTab : public lk::Group {
  public:
    lk::ImagePtr inactiveLook, activeLook, icon;
};
using AlbumTabPtr = std::shared_ptr<AlbumTab>;

class StickerGiftScene : public lk::Scene {
  public:
    enum class Kind { Small, Large };

    explicit StickerGiftScene(App& app) : app_(app) {}

    void create(const lk::SceneEvent& ev) override;
    void show(const lk::SceneEvent& ev) override;
    void hide(const lk::SceneEvent& ev) override;

    ScreenFrame frame;
    lk::ImagePtr page;
    std::array<AlbumItemPtr, 10> small, large;
    // Rows of five: smallRows[0] holds items 1 to 5, smallRows[1] 6 to 10.
    std::array<lk::GroupPtr, 2> smallRows, largeRows;
    AlbumTabPtr smallTab, largeTab;
    Kind active = Kind::Small;

    // What a touch that ends on a tab does.
    void activate(Kind kind);
    void goBack();

  private:
    AlbumItemPtr buildItem(const std::string& stickerFile, double stickerScale, double standRatio,
                           int count);
    lk::DisplayPtr countPicture(int count, double plateHeight);
    std::array<lk::GroupPtr, 2> buildRows(std::array<AlbumItemPtr, 10>& items, double gap);
    AlbumTabPtr buildTab(const std::string& active, const std::string& inactive,
                         const std::string& icon, double iconScale, Kind kind);
    void placeRows(std::array<lk::GroupPtr, 2>& rows, std::array<AlbumItemPtr, 10>& items);
    void bringIn(std::array<AlbumItemPtr, 10>& items);
    void showTabLooks();

    App& app_;
    std::string sceneName_;
};

}  // namespace lumeko
