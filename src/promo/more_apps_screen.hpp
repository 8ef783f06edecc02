#pragma once
// The more-apps screen "module.mMoreApps.mMoreApps_s": the maker's apps as
// picture tiles in four horizontally scrolling views (all, edu, story,
// other), the server's adverts and apps from the cache first, and a footer
// of the maker's pages. Every opening of something outside the app (an app,
// a store page, a web page) waits behind the parental gate. It is built
// once, when first gone to, and stays as it was left.
#include <string>
#include <vector>

namespace lumeko {

class App;

struct BuiltInApp {
    std::string iOSAppId, nookAppEAN, androidAppPackageName, image, scheme;
};
// The built-in list: edu, story and other rows.
const std::vector<BuiltInApp>& builtInEduApps();
const std::vector<BuiltInApp>& builtInStoryApps();
const std::vector<BuiltInApp>& builtInOtherApps();

// Grid place k (from 1) in a view's content.
double moreAppsGridX(int k);
double moreAppsGridY(int k);

void registerMoreAppsScreen(App& app);

}  // namespace lumeko
