#pragma once
// The cross-promotion settings: where the maker's server is, the maker's
// names and addresses shown by the footer, and the social network's app id.
// They come from a small read-only file of the pack ("promo_settings.json");
// everything is empty by default, and with no server address nothing is
// fetched and the share link has no host.
#include <string>

namespace lumeko {

class App;

struct PromoSettings {
    std::string server = "";           // scheme and host, no trailing slash
    std::string siteName = "";         // the post's caption, the thank-you alert's title
    std::string webSite = "";          // the maker's web page
    std::string publisherSite = "";    // scheme-less host for the second network's share
    std::string facebookAppId = "";    // the app's id on the social network
    std::string facebookPageId = "";   // the maker's page on the first network
    std::string facebookPageUrl = "";  // ... and its web address
    std::string googlePlusUrl = "";    // the maker's profile on the second network (https)
    std::string youtubeUrl = "";       // the maker's video channel
    std::string twitterUserId = "";    // the maker's micro-blogging account
    std::string twitterUrl = "";       // ... and its web address
};

// Reads the file; a missing file gives the defaults, a broken one the
// defaults and an error line. Only string members are taken.
PromoSettings readPromoSettings(const std::string& path);
// The app's settings, read afresh (a small file; read when a screen is built).
PromoSettings promoSettings(App& app);

}  // namespace lumeko
