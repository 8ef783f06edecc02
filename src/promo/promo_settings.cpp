/*
 * Fills a PromoSettings from a JSON file, leaving a member empty unless the file gives it as a
 * string. An unreadable or malformed file costs a log line, not an exception, and the caller gets
 * the struct in its default state.
 */
#include "promo/promo_settings.hpp"

#include <nlohmann/json.hpp>

#include "framework/app.hpp"
#include "platform/system/files.hpp"
#include "platform/system/log.hpp"

namespace lumeko {

PromoSettings readPromoSettings(const std::string& path) {
    PromoSettings s;
    const auto text = lk::Files::readFile(path);
    if (!text) {
        lk::Log::info("No cross-promotion settings at " + path + "; none used");
        return s;
    }
    // With exceptions off, a syntax error gives a discarded value, which is not an object, so the
    // one test below catches broken text as well as a valid array or number.
    const auto data = nlohmann::json::parse(*text, nullptr, false);
    if (!data.is_object()) {
        lk::Log::error("The cross-promotion settings " + path +
                       " are not a JSON object; none used");
        return s;
    }
    auto take = [&data](const char* key, std::string& out) {
        auto it = data.find(key);
        if (it != data.end() && it->is_string()) out = it->get<std::string>();
    };
    take("server", s.server);
    take("siteName", s.siteName);
    take("webSite", s.webSite);
    take("publisherSite", s.publisherSite);
    take("facebookAppId", s.facebookAppId);
    take("facebookPageId", s.facebookPageId);
    take("googlePlusUrl", s.googlePlusUrl);
    take("youtubeUrl", s.youtubeUrl);
    take("twitterUserId", s.twitterUserId);
    take("facebookPageUrl", s.facebookPageUrl);
    take("twitterUrl", s.twitterUrl);
    while (!s.server.empty() && s.server.back() == '/') s.server.pop_back();
    return s;
}

PromoSettings promoSettings(App& app) {
    return readPromoSettings(app.promoSettingsFile());
}

}  // namespace lumeko
