#pragma once
// The more-apps cache "moreapps.txt" in the documents folder: a JSON object
// with the lists `apps` and `ads` as the more-apps loader stored them. A
// missing or broken file reads as two empty lists.
#include <nlohmann/json.hpp>

namespace lumeko {

class LocalStore;

inline constexpr const char* kMoreAppsCache = "moreapps.txt";

struct MoreAppsCache {
    nlohmann::json apps = nlohmann::json::array();
    nlohmann::json ads = nlohmann::json::array();
};

MoreAppsCache readMoreAppsCache(const LocalStore& store);
// Whether an `ads` entry has `type` "app" (an advert for a new app).
bool hasAppAdvert(const MoreAppsCache& cache);

}  // namespace lumeko
