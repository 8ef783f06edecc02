#pragma once
// The more-apps cache "moreapps.txt" in the documents folder: a JSON object
// with the lists `apps` and `ads` as the more-apps loader stored them, each
// row's `image` naming its picture in the documents folder. A missing or
// broken file reads as two empty lists; rows that are not objects, or whose
// `image` is not a plain file name, are left out.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lumeko {

class LocalStore;

inline constexpr const char* kMoreAppsCache = "moreapps.txt";
// Caps on what a server list may hold.
inline constexpr std::size_t kMoreAppsMaxRows = 64;
inline constexpr std::size_t kMoreAppsMaxNameLength = 128;

struct MoreAppsCache {
    nlohmann::json apps = nlohmann::json::array();
    nlohmann::json ads = nlohmann::json::array();
};

MoreAppsCache readMoreAppsCache(const LocalStore& store);
// Writes the whole cache atomically; false when it could not be written.
bool saveMoreAppsCache(const LocalStore& store, const MoreAppsCache& cache);
// Whether an `ads` entry has `type` "app" (an advert for a new app).
bool hasAppAdvert(const MoreAppsCache& cache);

// A name that may become a file in the documents folder: letters, digits,
// ".", "_" and "-" only, no leading dot, at most kMoreAppsMaxNameLength long.
bool isPlainFileName(std::string_view name);
// The row's `image` when it is a string holding a plain file name, else empty.
std::string rowImage(const nlohmann::json& row);

// The rows of a list (from the server or the cache) that may be kept: the
// objects whose `image` is a plain file name, the first kMoreAppsMaxRows.
struct TakenRows {
    nlohmann::json rows = nlohmann::json::array();
    std::size_t leftOut = 0;  // rows that are not objects or have no plain picture name
    bool cut = false;         // rows past the cap were dropped
};
TakenRows takeRows(const nlohmann::json& list);

}  // namespace lumeko
