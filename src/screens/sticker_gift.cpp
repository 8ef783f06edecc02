/*
 * Builds ten small and ten large stickers with their counts and lets two tabs swap the set on
 * view. create() builds both sets up front, invisible, since the rows, the tabs and placeRows()
 * all measure finished pictures. show() then places the rows before the scene appears and brings
 * in the small set once it has. From there `active` carries the state: the tab listeners,
 * showTabLooks() and activate() all read it, and activate() changes it on a tap.
 */
#include "screens/sticker_gift.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "framework/app.hpp"
#include "framework/func.hpp"
#include "framework/lib/animation.hpp"
#include "framework/save_data.hpp"
#include "platform/engine.hpp"
#include "screens/screens.hpp"

namespace lumeko {
namespace {

// Only the object's own scale counts, not that of its parents. The absolute value keeps a mirrored
// picture's size positive.
double shownWidth(const lk::DisplayObject& o) {
    return o.width() * std::abs(o.xScale);
}
double shownHeight(const lk::DisplayObject& o) {
    return o.height() * std::abs(o.yScale);
}

}  // namespace

// The frame comes first because the page is inserted just above its background. The counts are
// read here once, so a count that changes later does not alter items already built.
void StickerGiftScene::create(const lk::SceneEvent& ev) {
    sceneName_ = ev.name;
    const Global& g = app_.global();
    frame = buildScreenFrame(app_, view(), "Your stickers", [this] { goBack(); });

    // The page lies on the frame's background, under its icon, title and
    // back button, so the page never hides them.
    page = app_.newImage("image/sticker/body.png");
    view().insert(page, view().indexOf(*frame.background) + 1);
    app_.func().ScalseObj(*page);
    page->x = 800 * 0.43;
    page->y = 240;
    page->isVisible = false;

    // File numbers start at 1: i = 0 loads p1.png and sticker1.png. kStickerCount has to match the
    // arrays' ten places, because buildRows() reads all ten items.
    for (int i = 0; i < kStickerCount; ++i) {
        large[std::size_t(i)] = buildItem("image/sticker/p" + std::to_string(i + 1) + ".png", 0.9,
                                          0.45, g._appGift.largeSticker[std::size_t(i)]);
        small[std::size_t(i)] = buildItem("image/play/sticker" + std::to_string(i + 1) + ".png",
                                          0.65, 0.48, g._appGift.smallSticker[std::size_t(i)]);
    }
    largeRows = buildRows(large, 20);
    smallRows = buildRows(small, 30);

    smallTab =
        buildTab("image/sticker/bt_small_sticker.png", "image/sticker/bt_small_sticker_over.png",
                 "image/play/sticker1.png", 0.7, Kind::Small);
    largeTab =
        buildTab("image/sticker/bt_large_sticker.png", "image/sticker/bt_large_sticker_over.png",
                 "image/sticker/p6.png", 0.85, Kind::Large);
    // The small tab sits flush in the bottom right corner and the large one directly on top of it.
    // With shown heights of 60 and 80 their centres are at y = 450 and y = 380.
    smallTab->x = 800 - shownWidth(*smallTab) / 2;
    smallTab->y = 480 - shownHeight(*smallTab) / 2;
    largeTab->x = smallTab->x;
    largeTab->y = smallTab->y - shownHeight(*smallTab) / 2 - shownHeight(*largeTab) / 2;
    active = Kind::Small;
    showTabLooks();
}

// Scales the picture from its unscaled height: on a plate 40 high, one 100 high gets 0.38, while
// one 500 high would get 0.076 and is raised to 0.1. The caller places and inserts the result.
lk::DisplayPtr StickerGiftScene::countPicture(int count, double plateHeight) {
    const std::string file = "image/number/" + std::to_string(count) + ".png";
    if (app_.engine().files().assetExists(file)) {
        auto img = app_.newImage(file);
        // At least 0.1, and large enough to read on its plate.
        // The count's glyph fills most of its picture: the picture is as tall as the plate.
        const double readable = 0.95 * plateHeight / std::max(1.0, img->height());
        atScaleKept(app_, *img, std::max(0.1, readable));
        return img;
    }
    // Counts grow without limit and the pictures stop at some number: the
    // count is written out instead, so every sticker still shows its count.
    auto text = lk::Text::create({.text = std::to_string(count),
                                  .font = "GosmickSansBold.ttf",
                                  .fontSize = std::max(12.0, 0.6 * plateHeight),
                                  .color = {0.2, 0.2, 0.2, 1}});
    app_.func().ScalseObj(*text);
    return text;
}

// Everything is measured from the plate, so it is scaled first. A standRatio below 0.5 sinks the
// sticker's foot into the plate: at 0.45 a sticker 100 high has its centre 45 above the plate's
// top edge and its foot 5 below that edge. Alpha 0 hides the item until bringIn().
AlbumItemPtr StickerGiftScene::buildItem(const std::string& stickerFile, double stickerScale,
                                         double standRatio, int count) {
    auto item = std::make_shared<AlbumItem>();
    item->value = count;
    item->plate = app_.newImage(item.get(), "image/sticker/number.png");
    app_.func().ScalseObj(*item->plate);
    const double plateTop = -shownHeight(*item->plate) / 2;
    const double plateBottom = shownHeight(*item->plate) / 2;
    item->count = countPicture(count, shownHeight(*item->plate));
    // Leaves a quarter of the count's height free between it and the plate's lower edge.
    item->count->y = plateBottom - 0.75 * shownHeight(*item->count);
    item->insert(item->count);
    item->sticker = app_.newImage(item.get(), stickerFile);
    atScaleKept(app_, *item->sticker, stickerScale);
    item->sticker->y = plateTop - standRatio * shownHeight(*item->sticker);
    item->alpha = 0;
    return item;
}

// Sets items side by side by their measured widths, so uneven pictures keep an even gap. Widths of
// 100 with a gap of 20 put the centres at 50, 170, 290 and so on. The rows stay unscaled until
// placeRows().
std::array<lk::GroupPtr, 2> StickerGiftScene::buildRows(std::array<AlbumItemPtr, 10>& items,
                                                        double gap) {
    std::array<lk::GroupPtr, 2> rows;
    for (int r = 0; r < 2; ++r) {
        auto row = lk::Group::create();
        row->anchorChildren = true;
        double runX = 0;
        for (int i = 0; i < 5; ++i) {
            auto& item = items[std::size_t(r * 5 + i)];
            const double w = item->width();
            item->x = runX + w / 2;
            runX += w + gap;
            row->insert(item);
        }
        view().insert(row);
        rows[std::size_t(r)] = row;
    }
    return rows;
}

// The inactive look lies beneath the active one and stays visible, so showTabLooks() only has to
// switch the upper picture.
AlbumTabPtr StickerGiftScene::buildTab(const std::string& activeFile,
                                       const std::string& inactiveFile, const std::string& iconFile,
                                       double iconScale, Kind kind) {
    auto tab = std::make_shared<AlbumTab>();
    tab->anchorChildren = true;
    tab->inactiveLook = app_.newImage(tab.get(), inactiveFile);
    app_.func().ScalseObj(*tab->inactiveLook);
    tab->activeLook = app_.newImage(tab.get(), activeFile);
    app_.func().ScalseObj(*tab->activeLook);
    tab->icon = app_.newImage(tab.get(), iconFile);
    // The icon stays inside its tab whatever size the sticker picture has.
    const double fit = 0.8 * tab->activeLook->height() / std::max(1.0, tab->icon->height());
    // With a look 100 high and an icon 200 high, fit is 0.4, which wins over an iconScale of 0.7.
    atScaleKept(app_, *tab->icon, std::min(iconScale, fit));
    tab->icon->x = 0.1 * shownWidth(*tab->icon);
    tab->isVisible = false;
    view().insert(tab);
    lk::DisplayRef ref = tab;
    // The weak reference keeps the listener from holding its own tab alive. The active tab still
    // consumes its touches but does nothing with them.
    app_.engine().input().addTouchListener(*tab, [this, kind, ref](const lk::TouchEvent& e) {
        if (kind == active) return true;
        auto t = ref.lock();
        if (!t) return true;
        if (e.phase == lk::TouchPhase::Began) t->alpha = 0.7;
        if (e.phase == lk::TouchPhase::Cancelled) t->alpha = 1;
        if (e.phase == lk::TouchPhase::Ended) {
            t->alpha = 1;
            activate(kind);
        }
        return true;
    });
    return tab;
}

void StickerGiftScene::showTabLooks() {
    smallTab->activeLook->isVisible = active == Kind::Small;
    largeTab->activeLook->isVisible = active == Kind::Large;
}

// Both rows share one factor, so a set's stickers keep the same proportions. It is worked out from
// unscaled sizes, so a repeated call does not shrink the rows further.
void StickerGiftScene::placeRows(std::array<lk::GroupPtr, 2>& rows,
                                 std::array<AlbumItemPtr, 10>& items) {
    // The rows keep to the page: a row wider than the page, or one that would
    // hang below it, is scaled down as a whole.
    const double pageW = shownWidth(*page), pageH = shownHeight(*page);
    const double rowW = std::max(rows[0]->width(), rows[1]->width());
    const double rowH = std::max(rows[0]->height(), rows[1]->height());
    // Each row stands 0.2 of its first item's width left of the page's middle.
    const double shift = 0.2 * std::max(items[0]->width(), items[5]->width());
    // Starting at 1 means rows are never enlarged. For a page 600 by 400, rows 700 by 120 and a
    // shift of 20, the width gives 292 / 370 = 0.79 and the height 192 / 224.4 = 0.86, so f is
    // 0.79. The checks avoid dividing by zero for empty rows.
    double f = 1;
    if (rowW > 0) f = std::min(f, (pageW / 2 - 8) / (rowW / 2 + shift));
    if (rowH > 0) f = std::min(f, (pageH / 2 - 8) / (1.87 * rowH));
    for (int r = 0; r < 2; ++r) {
        auto& row = rows[std::size_t(r)];
        row->xScale = row->yScale = f;
        const double firstW = items[std::size_t(r * 5)]->width() * f;
        row->x = page->x - 0.2 * firstW;
        // The two rows keep their distance (1.22 of a row's height) but stand
        // around the page's middle: below it, they left the page's top half empty.
        row->y = page->y + (r == 0 ? -0.61 : 0.61) * row->height() * f;
    }
}

// Each item draws its own time between 300 and 400 ms, so the stickers do not all land together,
// and then bounces. The weak reference skips the bounce if the item is gone by then.
void StickerGiftScene::bringIn(std::array<AlbumItemPtr, 10>& items) {
    Global& g = app_.global();
    Animation& animation = app_.animation();
    for (auto& item : items) {
        lk::DisplayRef ref = item;
        Animation* a = &animation;
        animation.show(
            item, {.name = "toBig", .time = 10.0 * g.random.range(30, 40), .onComplete = [a, ref] {
                       if (auto p = ref.lock()) a->doScale(p);
                   }});
    }
}

// `leaving` must be picked before `active` changes, or the set coming in would be the one hidden.
void StickerGiftScene::activate(Kind kind) {
    if (kind == active) return;
    auto& leaving = active == Kind::Small ? small : large;
    active = kind;
    showTabLooks();
    for (auto& item : leaving) app_.animation().hide(item, {.name = "leftAlpha", .time = 300});
    bringIn(kind == Kind::Small ? small : large);
}

void StickerGiftScene::show(const lk::SceneEvent& ev) {
    if (ev.phase == lk::ScenePhase::Will) {
        placeRows(smallRows, small);
        placeRows(largeRows, large);
        return;
    }
    page->isVisible = true;
    app_.animation().show(page);
    bringIn(small);
    smallTab->isVisible = true;
    largeTab->isVisible = true;
    // The stickers take no touches, so only the tabs and the back button can be focused.
    addFocusItems(app_, {smallTab, largeTab, frame.back},
                  {.typeView = "zoom2", .back = frame.back});
}

// The check comes first, so a second tap during the fade neither clicks nor saves again.
void StickerGiftScene::goBack() {
    if (!onShow(app_, *this)) return;
    playClick(app_, 0);
    const Global& g = app_.global();
    // The settings as global holds them: nothing changes, but the file is
    // brought up to date.
    app_.store().saveLocalData(settingsToJson({._isKidmode = g._isKidmode, ._bgMusic = g.music}),
                               kSettingsFile);
    leaveScreen(app_);
}

// The focus list goes as soon as the change begins; the scene itself is removed only after it is
// off show.
void StickerGiftScene::hide(const lk::SceneEvent& ev) {
    if (ev.phase == lk::ScenePhase::Will) {
        removeFocusItems(app_);
        return;
    }
    app_.removeSceneLater(sceneName_, 100);
}

}  // namespace lumeko
