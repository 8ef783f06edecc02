/*
 * Reads and writes the two lists and filters rows by their picture name. takeRows is the one
 * filter, used for the stored file and by the loader for a server's reply, so both follow the same
 * rules. Trouble in reading is logged and gives empty lists, so a caller has no error to handle.
 */
#include "promo/more_apps_cache.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "framework/save_data.hpp"
#include "platform/system/log.hpp"

namespace lumeko {

// A slash, a space or a byte beyond ASCII fails the test, and the leading dot rules out "..", so
// the name cannot lead to another folder.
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
    // The type is tested first, since get would throw on a value that is not a string.
    if (it == row.end() || !it->is_string()) return {};
    std::string name = it->get<std::string>();
    return isPlainFileName(name) ? name : std::string();
}

TakenRows takeRows(const nlohmann::json& list) {
    TakenRows out;
    if (!list.is_array()) return out;
    for (const auto& row : list) {
        if (rowImage(row).empty()) {
            ++out.leftOut;
            continue;
        }
        // The cap is looked at only when another good row turns up: 64 good rows and then 3 bad
        // ones give leftOut 3 and cut false, while a 65th good row sets cut and ends the loop,
        // leaving later rows uncounted.
        if (out.rows.size() >= kMoreAppsMaxRows) {
            out.cut = true;
            break;
        }
        out.rows.push_back(row);
    }
    return out;
}

namespace {

nlohmann::json cleanList(const nlohmann::json& data, const char* key) {
    auto it = data.find(key);
    // A missing list is no error and leaves no log line.
    if (it == data.end() || !it->is_array()) return nlohmann::json::array();
    TakenRows taken = takeRows(*it);
    if (taken.leftOut > 0) {
        lk::Log::error(std::string(kMoreAppsCache) + ": " + std::to_string(taken.leftOut) +
                       " rows of " + key + " without a plain picture name left out");
    }
    // The move is needed, as a member of a local is otherwise copied on return.
    return std::move(taken.rows);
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

// Rows are written as they are; the filter works when they are read back.
bool saveMoreAppsCache(const LocalStore& store, const MoreAppsCache& cache) {
    return store.saveLocalData(nlohmann::json{{"apps", cache.apps}, {"ads", cache.ads}},
                               kMoreAppsCache);
}

bool hasAppAdvert(const MoreAppsCache& cache) {
    for (const auto& ad : cache.ads) {
        if (!ad.is_object()) continue;
        auto it = ad.find("type");
        // The match is exact, so "App" does not count.
        if (it != ad.end() && it->is_string() && *it == "app") return true;
    }
    return false;
}

}  // namespace lumeko
