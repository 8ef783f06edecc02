#include "promo/more_apps_cache.hpp"

#include <algorithm>

#include "framework/save_data.hpp"
#include "platform/system/log.hpp"

namespace lumeko {

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > kMoreAppsMaxNameLength || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == '-';
    });
}

std::string rowImage(const nlohmann::json& row) {
    if (!row.is_object()) return {};
    auto it = row.find("image");
    if (it == row.end() || !it->is_string()) return {};
    std::string name = it->get<std::string>();
    return isPlainFileName(name) ? name : std::string();
}

namespace {

nlohmann::json cleanList(const nlohmann::json& data, const char* key) {
    nlohmann::json out = nlohmann::json::array();
    auto it = data.find(key);
    if (it == data.end() || !it->is_array()) return out;
    for (const auto& row : *it) {
        if (out.size() >= kMoreAppsMaxRows) break;
        if (rowImage(row).empty()) {
            lk::Log::error(std::string(kMoreAppsCache) + ": a row of " + key +
                           " without a plain picture name left out");
            continue;
        }
        out.push_back(row);
    }
    return out;
}

}  // namespace

MoreAppsCache readMoreAppsCache(const LocalStore& store) {
    MoreAppsCache cache;
    if (!store.exists(kMoreAppsCache)) {
        lk::Log::info(std::string(kMoreAppsCache) + " file not found!");
        return cache;
    }
    const auto data = store.loadLocalData(kMoreAppsCache);
    if (!data || !data->is_object()) {
        lk::Log::error(std::string(kMoreAppsCache) + " holds no list; none used");
        return cache;
    }
    cache.apps = cleanList(*data, "apps");
    cache.ads = cleanList(*data, "ads");
    return cache;
}

bool saveMoreAppsCache(const LocalStore& store, const MoreAppsCache& cache) {
    return store.saveLocalData(nlohmann::json{{"apps", cache.apps}, {"ads", cache.ads}},
                               kMoreAppsCache);
}

bool hasAppAdvert(const MoreAppsCache& cache) {
    for (const auto& ad : cache.ads) {
        if (!ad.is_object()) continue;
        auto it = ad.find("type");
        if (it != ad.end() && it->is_string() && *it == "app") return true;
    }
    return false;
}

}  // namespace lumeko
