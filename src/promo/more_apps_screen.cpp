/*
 * Turns the cached server rows and the built-in rows into one list of tiles, and shows them in a
 * scrolling view per category. On creation the tiles come first, then the views, whose widths
 * follow from the tile count, then the layout and the buttons. A tile has one display group, which
 * the layout moves into the view of the chosen category, so the views share the tiles instead of
 * owning copies. A tap on a tile or a footer link ends in a closure handed to the parental gate,
 * and that closure opens the app, store or page. The category number, 0 to 3, indexes the views,
 * the buttons and their name tables alike.
 */
#include "promo/more_apps_screen.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numeric>

#include <nlohmann/json.hpp>

#include "framework/app.hpp"
#include "platform/display/image.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "platform/engine.hpp"
#include "platform/net/http.hpp"
#include "platform/system/log.hpp"
#include "platform/system/standins.hpp"
#include "platform/widget/button.hpp"
#include "platform/widget/scroll_view.hpp"
#include "promo/more_apps_cache.hpp"
#include "promo/promo_settings.hpp"
#include "screens/parental_gate.hpp"
#include "screens/screens.hpp"

namespace lumeko {

namespace {

// The grid's columns stand this far apart in a view's content.
constexpr double kColumnWidth = 232;

// Derives the fields from one name: row("edu", 3) gives the package "org.lumeko.edu3", the scheme
// "lumekoedu3" and the picture "mMoreApps/app_edu3.png", to which makeTiles adds "module/" in
// front.
BuiltInApp row(const std::string& kind, int n) {
    const std::string name = kind + std::to_string(n);
    return {.iOSAppId = "",
            .nookAppEAN = "",
            .androidAppPackageName = "org.lumeko." + name,
            .image = "mMoreApps/app_" + name + ".png",
            .scheme = "lumeko" + name};
}

// Numbers run from 1 to count inclusive, to match the numbered picture files.
std::vector<BuiltInApp> rows(const std::string& kind, int count) {
    std::vector<BuiltInApp> out;
    for (int i = 1; i <= count; ++i) out.push_back(row(kind, i));
    return out;
}

// Where a tile came from: Ads and Apps from the cache, the rest from the built-in lists. It
// decides the tile's place in layout and what a tap does in open.
enum class List { Ads, Apps, Edu, Story, Other };

struct Tile {
    List list;
    int index = 0;  // within its own list
    // Cached rows are kept as read, built-in ones are rebuilt with the same keys, so the opening
    // code reads both alike.
    nlohmann::json row;
    lk::GroupPtr group;
};

// These tables run in category order: all, edu, story, other. A change of order here must be made
// in layout and in the counts of create too.
const std::array<const char*, 4> kViewIds = {"viewApps", "viewEdu", "viewStory", "viewOther"};
const std::array<const char*, 4> kCateIds = {"btCateAll", "btCateEdu", "btCateStory",
                                             "btCateOther"};
const std::array<const char*, 4> kCateNames = {"all", "edu", "story", "other"};

class MoreAppsScreen : public lk::Scene {
  public:
    explicit MoreAppsScreen(App& app) : app_(app) {}

    void create(const lk::SceneEvent&) override {
        settings_ = promoSettings(app_);
        // Read only here, so a cache written while the screen exists doesn't alter its tiles.
        const MoreAppsCache cache = readMoreAppsCache(app_.store());
        app_.newImage(&view(), "module/mMoreApps/bg.png")->x = 400;
        // The last child is the background just inserted; nothing may be added to the view between
        // these two statements.
        view().children().back()->y = 240;

        makeTiles(cache);
        // The first count is of all tiles, including the cached rows that passed the checks, so
        // makeTiles must have run before.
        const std::array<std::size_t, 4> counts = {tiles_.size(), builtInEduApps().size(),
                                                   builtInStoryApps().size(),
                                                   builtInOtherApps().size()};
        for (int v = 0; v < 4; ++v) {
            // Columns of three, rounded up: 14 edu tiles give 13 / 3 + 1 = 5 columns, 1160 points.
            // The max keeps an empty list from wrapping the unsigned count below zero, and leaves
            // it one column.
            const double w =
                double((std::max<std::size_t>(counts[v], 1) - 1) / 3 + 1) * kColumnWidth;
            auto sv = lk::ScrollView::create(app_.engine().input(), {.left = 455 - 345,
                                                                     .top = 240 - 235,
                                                                     .width = 690,
                                                                     .height = 470,
                                                                     .scrollWidth = w,
                                                                     .scrollHeight = 480,
                                                                     .verticalScroll = false});
            sv->name = kViewIds[v];
            // Spans the content from 0 to w whatever tiles are in it. It is transparent and left
            // out of hit testing, so it can't take a touch meant for a tile.
            auto sizer = lk::Rect::create(w / 2, 240, w, 480);
            sizer->alpha = 0;
            sizer->isHitTestable = false;
            sv->add(sizer);
            sv->isVisible = v == 0;
            view().insert(sv);
            views_[v] = sv;
        }
        layout(0);
        // The first scroll is a whole column: 340 points would leave the first
        // column in view cut by the window's edge, beside the category buttons.
        const double first = -kColumnWidth * std::round(340 / kColumnWidth);
        // 340 / 232 is about 1.47, which rounds to 1, so the views are asked to start at -232.
        for (auto& sv : views_) sv->scrollTo(first, 0);
        makeCategoryButtons();
        makeFooter();
    }

    // Drops the scene's own references to the display objects. A tile listener that still fires
    // afterwards finds its index out of range and does nothing.
    void destroy(const lk::SceneEvent&) override {
        tiles_.clear();
        for (auto& v : views_) v.reset();
        for (auto& c : cates_) c = {};
    }

  private:
    // The two pictures lie on the same spot and layout shows one of them; `press` lies above both
    // and takes the touch.
    struct Cate {
        lk::ImagePtr off, on;
        lk::ButtonPtr press;
    };

    // The order of the calls at the end sets the order of tiles_: adverts, cached apps, edu,
    // story, other. Layout relies on it where it keeps tiles in sequence.
    void makeTiles(const MoreAppsCache& cache) {
        auto add = [this](List list, int index, nlohmann::json r, lk::ImagePtr picture) {
            Tile t{list, index, std::move(r), lk::Group::create()};
            t.group->name = "tile";
            // The frame lies under the picture: ours is a filled card, and the
            // 7-point rim it leaves round the picture is the frame.
            app_.newImage(t.group.get(), "module/mMoreApps/bg_ads.png", 219, 114);
            t.group->insert(picture);
            // Only an advert for an app gets the badge; a link advert, or one without a type, goes
            // without.
            if (list == List::Ads && t.row.value("type", "") == "app") {
                auto badge = app_.newImage(t.group.get(), "module/mMoreApps/new.png");
                badge->x = 73;
                badge->y = -45;
            }
            // The listener keeps the tile's index and not its address, because later push_back
            // calls may move the vector's elements. Taken before the push, the size is the slot
            // this tile will get.
            const std::size_t at = tiles_.size();
            // The tap must be claimed at Began and opens the tile only at Ended, so a touch that
            // turns into a scroll can be left to the view.
            app_.engine().input().addTouchListener(*t.group, [this, at](const lk::TouchEvent& e) {
                if (e.phase == lk::TouchPhase::Began) return true;
                if (e.phase != lk::TouchPhase::Ended) return false;  // moves scroll the view
                if (at < tiles_.size()) open(tiles_[at]);
                return true;
            });
            tiles_.push_back(std::move(t));
        };
        // A cached row's picture lies in the documents folder; one that is gone
        // or cannot be shown would be a broken tile, so its row is left out.
        auto cached = [this, &add](List list, const nlohmann::json& rows, const char* key) {
            int i = 0;
            for (const auto& r : rows) {
                const int index = i++;
                const std::string name = rowImage(r);
                if (name.empty() || !app_.store().exists(name)) {
                    lk::Log::error("MoreApps - the picture " + name + " of a row of " + key +
                                   " is not on the device; the row is left out");
                    continue;
                }
                // The size is forced to 205 by 100 whatever the server sent; inside the 219 by 114
                // frame that leaves 7 points on each side.
                auto picture = app_.newImage(app_.store().pathOf(name), 205, 100);
                // The file can exist and still not load, which shows only after the attempt. The
                // check comes before add, so no tile or listener is made for it.
                if (picture->isPlaceholder()) {
                    lk::Log::error("MoreApps - the picture " + name + " of a row of " + key +
                                   " cannot be shown; the row is left out");
                    continue;
                }
                add(list, index, r, picture);
            }
        };
        cached(List::Ads, cache.ads, "ads");
        cached(List::Apps, cache.apps, "apps");
        auto builtIn = [&](List list, const std::vector<BuiltInApp>& rows, bool fixed) {
            int k = 0;
            for (const auto& b : rows) {
                // The image name isn't copied into the row, since the picture is loaded right
                // here. With `fixed` the picture is forced to the size of the cached ones,
                // otherwise it keeps its own.
                add(list, k++,
                    {{"iOSAppId", b.iOSAppId},
                     {"nookAppEAN", b.nookAppEAN},
                     {"androidAppPackageName", b.androidAppPackageName},
                     {"scheme", b.scheme}},
                    fixed ? app_.newImage("module/" + b.image, 205, 100)
                          : app_.newImage("module/" + b.image));
            }
        };
        builtIn(List::Edu, builtInEduApps(), true);
        builtIn(List::Story, builtInStoryApps(), false);
        builtIn(List::Other, builtInOtherApps(), false);
    }

    // k counts from 1, down a column and then to the next one.
    void place(Tile& t, int k, lk::ScrollView& into) {
        t.group->x = moreAppsGridX(k);
        t.group->y = moreAppsGridY(k);
        into.add(t.group);  // takes it out of the view it stood in
    }

    // Puts the category's tiles into its view and shows that view alone.
    void layout(int cate) {
        auto& rnd = app_.global().random;
        // Takes a random place out of the list, so no two tiles can get the same one. The list
        // must not be empty; the callers start with one place per tile.
        auto drawFrom = [&rnd](std::vector<int>& free) {
            const int at = rnd.range(0, int(free.size()) - 1);
            const int k = free[at];
            free.erase(free.begin() + at);
            return k;
        };
        if (cate == 0) {
            std::vector<int> free(tiles_.size());
            std::iota(free.begin(), free.end(), 1);
            int next = 0;
            for (auto& t : tiles_) {
                if (t.list == List::Ads) {
                    // Adverts take the first places in order. With 5 tiles of which 2 are adverts,
                    // these get 1 and 2, and 3, 4 and 5 stay free for the others.
                    free.erase(std::find(free.begin(), free.end(), ++next));
                    place(t, next, *views_[0]);
                }
            }
            // A second pass, because the adverts' places must be gone from the list before the
            // first random draw.
            for (auto& t : tiles_) {
                if (t.list != List::Ads) place(t, drawFrom(free), *views_[0]);
            }
        } else {
            const List list = cate == 1 ? List::Edu : cate == 2 ? List::Story : List::Other;
            std::vector<int> free;
            for (auto& t : tiles_) {
                // Builds 1, 2, 3 and so on, one place for each tile of this list.
                if (t.list == list) free.push_back(int(free.size()) + 1);
            }
            int k = 0;
            for (auto& t : tiles_) {
                if (t.list != list) continue;
                // Edu tiles keep their built-in order, story and other ones are shuffled at each
                // layout. The tiles leave the view of category 0 here, and choosing that category
                // again brings them back.
                place(t, list == List::Edu ? ++k : drawFrom(free), *views_[cate]);
            }
        }
        for (int v = 0; v < 4; ++v) views_[v]->isVisible = v == cate;
        chosen_ = cate;
        for (int c = 0; c < 4; ++c) {
            // On the first call from create the buttons don't exist yet, so there is nothing to
            // switch.
            if (!cates_[c].on) continue;
            cates_[c].on->isVisible = c == chosen_;
            cates_[c].off->isVisible = c != chosen_;
        }
    }

    void makeCategoryButtons() {
        const std::array<double, 4> ys = {52, 154, 256, 358};
        for (int c = 0; c < 4; ++c) {
            const std::string base = std::string("module/mMoreApps/bt_cate_") + kCateNames[c];
            auto off = app_.newImage(&view(), base + "2.png");
            auto on = app_.newImage(&view(), base + "1.png");
            off->x = on->x = 58;
            off->y = on->y = ys[c];
            // The button's own picture is "bt_empty.png", so its size is taken from the category
            // picture to make the touch area match what is seen.
            auto press = lk::Button::create(app_.engine().input(),
                                            {.id = kCateIds[c],
                                             .defaultFile = "module/mMoreApps/bt_empty.png",
                                             .width = off->width(),
                                             .height = off->height(),
                                             .onRelease = [this, c](const lk::ButtonEvent&) {
                                                 // A press on the chosen category is ignored; a new
                                                 // layout would shuffle its tiles under the player's
                                                 // finger.
                                                 if (c != chosen_) layout(c);
                                             }});
            press->x = 58;
            press->y = ys[c];
            view().insert(press);
            cates_[c] = {off, on, press};
        }
        // This draws the random places a second time, and the second draw is the one that stays.
        layout(chosen_);  // the pictures of the chosen button
    }

    lk::ButtonPtr footerButton(const std::string& file, double x, std::function<void()> act,
                               const std::string& over = "", const std::string& id = "") {
        auto b = lk::Button::create(app_.engine().input(),
                                    {.id = id,
                                     .defaultFile = file,
                                     .overFile = over,
                                     .onRelease = [act](const lk::ButtonEvent&) { act(); }});
        b->x = x;
        b->y = 445;
        view().insert(b);
        return b;
    }

    void makeFooter() {
        auto note = lk::Text::create({.text = "For more information please visit us at",
                                      .font = "DejaVuSans-Bold.ttf",
                                      .fontSize = 20,
                                      .color = {1, 1, 1, 1}});
        // Anchored at its right end, so a longer or wider text grows to the left, away from the
        // first link.
        note->anchorX = 1;
        note->x = 480;
        note->y = 445;
        // The line ends before the first link; in our wide bold face it would
        // reach under the back button, so it is made smaller to end right of it.
        const double room = note->x - (45 + 55 / 2.0 + 8);
        // The room is 480 - 80.5 = 399.5 points. A note 500 wide is scaled to about 0.8 both ways,
        // keeping its proportions; a narrower one is left as it is.
        if (note->width() > room) note->xScale = note->yScale = room / note->width();
        view().insert(note);
        // Over the caption, which is wide in our bold face.
        App& app = app_;
        auto back = footerButton(
            "module/mMoreApps/bt_back.png", 45,
            [&app] {
                auto& scenes = app.engine().scenes();
                const std::string to =
                    scenes.previous().empty() ? std::string("script.menu") : scenes.previous();
                scenes.goTo(to, {.effect = "fade", .time = kScreenFadeMs});
            },
            "module/mMoreApps/bt_backOver.png", "_btBack");
        (void)back;
        // The closures below copy the settings, so each link keeps the addresses read in create.
        const PromoSettings s = settings_;
        footerButton("module/mMoreApps/bt_home.png", 520, [this, s] { gateThenOpen(s.webSite); });
        footerButton("module/mMoreApps/bt_facebook.png", 580, [this, s] {
            socialLink(s.facebookPageId.empty() ? "" : "fb://profile/" + s.facebookPageId,
                       s.facebookPageUrl);
        });
        footerButton("module/mMoreApps/bt_googleplus.png", 640, [this, s] {
            std::string appUrl;
            if (s.googlePlusUrl.rfind("https://", 0) == 0)
                appUrl = "gplus://" + s.googlePlusUrl.substr(8);
            socialLink(appUrl, s.googlePlusUrl);
        });
        footerButton("module/mMoreApps/bt_youtube.png", 700,
                     [this, s] { gateThenOpen(s.youtubeUrl); });
        footerButton("module/mMoreApps/bt_twitter.png", 760, [this, s] {
            socialLink(s.twitterUserId.empty() ? "" : "twitter://user?user_id=" + s.twitterUserId,
                       s.twitterUrl);
        });
    }

    // --- openings --------------------------------------------------------------

    void gate(std::function<void()> then) {
        parentalGates(app_).createParentalGates(std::move(then));
    }

    // An unset address is logged before the gate, so nobody solves the gate for a link that leads
    // nowhere.
    void gateThenOpen(const std::string& url) {
        if (url.empty()) {
            lk::Log::info("MoreApps - no address set for this link");
            return;
        }
        App& app = app_;
        gate([&app, url] { app.engine().system().openUrl(url); });
    }

    // On ios and android the address for the service's own app is tried first, and the web page
    // follows if that is empty or openUrl reports failure. Other platforms use the web page alone.
    void socialLink(const std::string& appUrl, const std::string& webUrl) {
        const std::string& p = app_.platformName();
        App& app = app_;
        if (p == "ios" || p == "android") {
            gate([&app, appUrl, webUrl] {
                auto& sys = app.engine().system();
                if (appUrl.empty() || !sys.openUrl(appUrl)) {
                    if (!webUrl.empty()) sys.openUrl(webUrl);
                }
            });
        } else {
            gateThenOpen(webUrl);
        }
    }

    void launchOrStore(const nlohmann::json& r) {
        auto& sys = app_.engine().system();
        const std::string scheme = r.value("scheme", "");
        if (!scheme.empty() && sys.openUrl(scheme + "://")) return;
        app_.standins().showStorePopup(
            {.iOSAppId = r.value("iOSAppId", ""),
             .nookAppEAN = r.value("nookAppEAN", ""),
             .androidAppPackageName = r.value("androidAppPackageName", ""),
             .supportedAndroidStores = {"google", "samsung", "amazon", "nook"}});
    }

    void open(const Tile& t) {
        const std::string& p = app_.platformName();
        App& app = app_;
        // Copied, because the gate's closure runs later and must not depend on the tile.
        nlohmann::json r = t.row;
        // Only adverts carry a type of their own; a tile of another list counts as an app.
        const std::string type = t.list == List::Ads ? r.value("type", "") : "app";
        if (t.list == List::Ads && type == "link") {
            const std::string link = r.value("link", "");
            // The link comes from the server's data, so only web addresses are let through to
            // openUrl, which would also take app schemes.
            if (!lk::Http::allowedUrl(link)) {
                lk::Log::error("MoreApps - an advert's link that is not http or https refused");
                return;
            }
            // A child must not leave the app by one tap: the gate comes first here too.
            gate([&app, link] { app.engine().system().openUrl(link); });
            return;
        }
        // An advert with an unknown or missing type doesn't react to a tap.
        if (type != "app") return;
        if (p == "ios") {
            gate([this, r] { launchOrStore(r); });
        } else if (p == "android") {
            const bool other = t.list == List::Other;
            gate([this, &app, r, other] {
                // A row of the Other list goes by its scheme without the installed check. For the
                // rest, a package that isn't installed gets a row without "scheme", which makes
                // launchOrStore skip the launch and go straight to the store.
                if (other || app.standins().isAppInstalled(r.value("androidAppPackageName", ""))) {
                    launchOrStore(r);
                } else {
                    launchOrStore(nlohmann::json{
                        {"iOSAppId", r.value("iOSAppId", "")},
                        {"nookAppEAN", r.value("nookAppEAN", "")},
                        {"androidAppPackageName", r.value("androidAppPackageName", "")}});
                }
            });
        }
    }

    App& app_;
    PromoSettings settings_;
    // The touch listeners hold indexes into this list, so after makeTiles it may be emptied as a
    // whole but not reordered or thinned out.
    std::vector<Tile> tiles_;
    std::array<std::shared_ptr<lk::ScrollView>, 4> views_;
    std::array<Cate, 4> cates_;
    int chosen_ = 0;
};

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference. The
// same goes for the two lists below.
const std::vector<BuiltInApp>& builtInEduApps() {
    static const auto r = rows("edu", 14);
    return r;
}
const std::vector<BuiltInApp>& builtInStoryApps() {
    static const auto r = rows("story", 8);
    return r;
}
const std::vector<BuiltInApp>& builtInOtherApps() {
    static const auto r = rows("other", 2);
    return r;
}

// Integer division picks the column: k = 5 gives 4 / 3 = 1, so x = 342, and in moreAppsGridY 4 % 3
// = 1, so y = 200. Three tiles fill a column before the next begins.
double moreAppsGridX(int k) {
    return 110 + kColumnWidth * ((k - 1) / 3);
}
double moreAppsGridY(int k) {
    return 70 + 130 * ((k - 1) % 3);
}

// Only stores a factory; the scene object is made when the factory is called. The factory holds a
// reference to the App, which must therefore outlive the registration.
void registerMoreAppsScreen(App& app) {
    auto& scenes = app.engine().scenes();
    if (scenes.isRegistered(kMoreAppsScene)) return;
    scenes.registerScene(kMoreAppsScene, [&app] { return std::make_unique<MoreAppsScreen>(app); });
}

}  // namespace lumeko
