#include "promo/more_apps_cache.hpp"

#include "framework/save_data.hpp"
#include "platform/system/log.hpp"

namespace lumeko {

MoreAppsCache readMoreAppsCache(const LocalStore& store) {
    MoreAppsCache cache;
    if (!store.exists(kMoreAppsCache)) return cache;
    const auto data = store.loadLocalData(kMoreAppsCache);
    if (!data || !data->is_object()) {
        lk::Log::error(std::string(kMoreAppsCache) + " holds no list; none used");
        return cache;
    }
    if (auto it = data->find("apps"); it != data->end() && it->is_array()) cache.apps = *it;
    if (auto it = data->find("ads"); it != data->end() && it->is_array()) cache.ads = *it;
    return cache;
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
