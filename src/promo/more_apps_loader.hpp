#pragma once
// `module.mMoreApps.mMoreAppsLoadServer`: keeps the server part of the
// more-apps list up to date. init() asks the maker's server for its list,
// fetches each row's picture into the documents folder and keeps the result
// in "moreapps.txt" (its only writer). Nothing waits for it: all the work is
// in the completions of the requests, which the engine's Net phase runs.
//
//   MoreAppsLoadServer::init(app);   // a screen that offers the more-apps screen, once per build
//
// A row stands in the cache only once its picture is on the device; rows
// whose picture was there already come first, in reply order, then the
// fetched ones in the order their downloads completed. A reply that is not a
// 2xx JSON object, or no answer at all, leaves the cache as it was.
#include <cstdint>
#include <string>

namespace lk {
class Http;
}

namespace lumeko {

class App;

struct MoreAppsLoaderOptions {
    std::string server = "";  // scheme and host; empty: init does nothing
    long connectTimeoutMs = 10000;
    long timeoutMs = 30000;
    std::int64_t maxReplyBytes = 1024 * 1024;
    std::int64_t maxPictureBytes = 4 * 1024 * 1024;
    int maxPictureSide = 2048;  // pixels, each way
};

class MoreAppsLoadServer {
  public:
    MoreAppsLoadServer(lk::Http& http, std::string documents, MoreAppsLoaderOptions options);
    // Starts an update and returns at once.
    void init();
    // The app's loader: its Http, documents folder and server setting.
    static void init(App& app);

    // Whether the bytes start like a PNG or JPEG picture whose sides are
    // within maxSide (checked from the header, before anything is shown).
    static bool looksLikePicture(const std::string& bytes, int maxSide);

  private:
    lk::Http& http_;
    std::string documents_;
    MoreAppsLoaderOptions options_;
};

}  // namespace lumeko
