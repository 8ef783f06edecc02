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
// 2xx JSON object, or no answer at all, leaves the cache as it was. The
// reply is decoded on a worker thread (it may be as large as maxReplyBytes),
// so no frame waits for it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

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

// A server reply, decoded and checked. Safe on any thread: it logs nothing,
// its complaints are in `problems` for the caller to log.
struct MoreAppsReply {
    bool usable = false;  // a JSON object (not nested too deeply): it replaces the cache
    // The rows to keep of each list, with the pictures named as the server
    // names them; a missing list, or one that is not a list, keeps none.
    nlohmann::json apps = nlohmann::json::array();
    nlohmann::json ads = nlohmann::json::array();
    std::vector<std::string> problems;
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
    static MoreAppsReply decodeReply(std::string_view body);

  private:
    lk::Http& http_;
    std::string documents_;
    MoreAppsLoaderOptions options_;
};

}  // namespace lumeko
