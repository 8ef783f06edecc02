/*
 * Brings the stored lists up to date with a server. init asks for the lists, a worker decodes the
 * reply, and the completion replaces both lists in a shared working copy and saves it; rows whose
 * picture is absent wait for a download and are added and saved one by one. Until a usable reply
 * has come, the stored file is not touched. The decoding and the picture check need no network and
 * keep no state.
 */
#include "promo/more_apps_loader.hpp"

#include <filesystem>
#include <memory>
#include <system_error>

#include <nlohmann/json.hpp>

#include "framework/app.hpp"
#include "framework/save_data.hpp"
#include "platform/net/http.hpp"
#include "platform/system/files.hpp"
#include "platform/system/log.hpp"
#include "promo/more_apps_cache.hpp"
#include "promo/promo_settings.hpp"

namespace lumeko {
namespace {

namespace fs = std::filesystem;

// One update's working copy; the completions share it until the last one.
struct Run {
    // Held by reference, so it must outlive the request for the lists, whose completion starts the
    // downloads through it. The store and the options are the run's own copies.
    lk::Http& http;
    LocalStore store;
    MoreAppsLoaderOptions options;
    MoreAppsCache working;

    void save() {
        if (!saveMoreAppsCache(store, working)) {
            lk::Log::error(std::string("Could not write ") + kMoreAppsCache);
        }
    }
};

// Reads two bytes, high one first: 01 40 gives 320. The casts keep bytes from 0x80 up from turning
// negative, and the caller makes sure that i + 1 is within the string.
unsigned be16(const std::string& b, std::size_t i) {
    return (unsigned(static_cast<unsigned char>(b[i])) << 8) | static_cast<unsigned char>(b[i + 1]);
}

// Replaces one list of the working cache with the reply's rows: those whose
// picture is on the device at once, the others once their picture is fetched.
void fetchList(const std::shared_ptr<Run>& run, nlohmann::json rows, const std::string& prefix,
               nlohmann::json MoreAppsCache::*list) {
    (run->working.*list) = nlohmann::json::array();
    for (auto& row : rows) {
        // Taken before the row is changed: the server knows the picture as "cat.png", while the
        // stored row and the file use the prefixed name, such as "moreapps_cat.png".
        const std::string image = rowImage(row);
        const std::string local = prefix + image;
        row["image"] = local;
        // The name alone decides, so a changed picture is fetched only when it comes under a new
        // name.
        if (run->store.exists(local)) {
            (run->working.*list).push_back(std::move(row));
            continue;
        }
        // Fetched beside the picture first, and put in place only once it is
        // known to be a whole picture, so a broken download never counts as present.
        const std::string part = run->store.pathOf(local + ".part");
        const std::string target = run->store.pathOf(local);
        const std::string url = run->options.server + "/serverapis/moreapps/" + image;
        const int maxSide = run->options.maxPictureSide;
        // The row travels inside the completion and joins the list only when its picture is in
        // place. Fetched rows therefore follow those already present, in the order their downloads
        // finish, which need not be the server's order.
        const auto id = run->http.download(
            url, part,
            [run, list, kept = std::move(row), part, target, maxSide](
                const lk::HttpResult& r) mutable {
                std::error_code ec;
                bool good = r.ok;
                if (good) {
                    // A file that cannot be read back counts as a failed download.
                    const auto bytes = lk::Files::readFile(part);
                    good = bytes && MoreAppsLoadServer::looksLikePicture(*bytes, maxSide);
                    // The rename reports through ec instead of throwing; if it fails, the row is
                    // dropped and the partial file removed like any bad download.
                    if (good) fs::rename(part, target, ec);
                    good = good && !ec;
                }
                if (!good) {
                    fs::remove(part, ec);
                    lk::Log::info("Download ads image fail! " + r.url + " (" +
                                  std::to_string(r.status) + (r.error.empty() ? "" : ", ") +
                                  r.error + ")");
                    return;
                }
                lk::Log::info("Download ads image succesful");
                (run->working.*list).push_back(std::move(kept));
                // Saved after each picture, so a program that ends midway keeps the rows finished
                // so far.
                run->save();
            },
            {.connectTimeoutMs = run->options.connectTimeoutMs,
             .timeoutMs = run->options.timeoutMs,
             .maxBytes = run->options.maxPictureBytes,
             .maxRedirects = 5});
        if (id == 0) lk::Log::error("MoreApps - cannot fetch " + url);
    }
}

}  // namespace

MoreAppsLoadServer::MoreAppsLoadServer(lk::Http& http, std::string documents,
                                       MoreAppsLoaderOptions options)
    : http_(http), documents_(std::move(documents)), options_(std::move(options)) {}

void MoreAppsLoadServer::init(App& app) {
    // This object lives only for the one statement. That is enough, because the completions hold
    // the shared Run and nothing of the object itself.
    MoreAppsLoadServer(app.http(), app.documentsDir(), {.server = promoSettings(app).server})
        .init();
}

void MoreAppsLoadServer::init() {
    if (options_.server.empty()) return;  // no server configured: the built-in list only
    auto run = std::make_shared<Run>(Run{http_, LocalStore(documents_), options_, {}});
    run->working = readMoreAppsCache(run->store);
    const std::string url = options_.server + "/serverapis/moreapps/update.php?version=1";
    // Decoded on a worker; the completion below reads it once the worker is done.
    auto decoded = std::make_shared<MoreAppsReply>();
    const auto id = http_.get(
        url,
        [run, decoded](const lk::HttpResult& r) {
            if (r.status == 0) {
                lk::Log::info("MoreApps - Get update - Network error! " +
                              std::to_string(r.status) + " " + r.error);
                return;
            }
            // Checked in full before anything is emptied: a bad reply keeps the cache.
            if (!r.ok) {
                lk::Log::error("MoreApps - Get update - the server answered " +
                               std::to_string(r.status) + " " + r.error + "; cache kept");
                return;
            }
            if (!decoded->usable) {
                // decodeReply gives an unusable reply a single problem, which is the reason logged
                // here; the fixed text stands in when there is none.
                const std::string why = decoded->problems.empty() ? "the reply is not usable"
                                                                  : decoded->problems.front();
                lk::Log::error("MoreApps - Get update - " + why + "; cache kept");
                return;
            }
            // These problems concern single rows or one list; what remains of the reply is still
            // used.
            for (const auto& p : decoded->problems) lk::Log::error("MoreApps - " + p);
            lk::Log::info("MoreApps - Get update - Successfull!");
            // The last argument picks the list to replace. Both are emptied even when the reply
            // names only one, so a list missing from a usable reply ends up empty.
            fetchList(run, std::move(decoded->apps), "moreapps_", &MoreAppsCache::apps);
            fetchList(run, std::move(decoded->ads), "moreapps_ads_", &MoreAppsCache::ads);
            // Once for both lists: they are emptied, then hold the rows whose
            // picture is here already; each fetched picture adds its row later.
            run->save();
        },
        {.connectTimeoutMs = options_.connectTimeoutMs,
         .timeoutMs = options_.timeoutMs,
         .maxBytes = options_.maxReplyBytes,
         .maxRedirects = 5,
         .prepare =
             [decoded](lk::HttpResult& r) {
                 // Only a successful reply is decoded; the completion turns the others away before
                 // it looks at decoded.
                 if (r.ok) *decoded = decodeReply(r.body);
                 r.body.clear();
                 r.body.shrink_to_fit();  // the worker frees the body, not the frame
             }});
    if (id == 0) lk::Log::error("MoreApps - cannot ask " + url);
}

// Sorts trouble into two kinds: a reply that is too deep or no object leaves usable unset and ends
// at once, while a bad list or bad rows only add to problems.
MoreAppsReply MoreAppsLoadServer::decodeReply(std::string_view body) {
    MoreAppsReply out;
    // Measured on the raw text, before the parser builds anything from it.
    if (lk::jsonNestsDeeperThan(body, lk::kMaxJsonDepth)) {
        out.problems.push_back("the reply is nested deeper than " +
                               std::to_string(lk::kMaxJsonDepth) + " levels");
        return out;
    }
    // With exceptions switched off, broken text gives a discarded value. That is no object either,
    // so the next test catches both cases.
    auto reply = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (!reply.is_object()) {
        out.problems.push_back("the reply is not a JSON object");
        return out;
    }
    out.usable = true;
    for (auto [key, rows] : {std::pair{"apps", &out.apps}, std::pair{"ads", &out.ads}}) {
        auto it = reply.find(key);
        if (it == reply.end()) continue;
        // A wrong type spoils only its own list; the loop goes on to the other.
        if (!it->is_array()) {
            out.problems.push_back(std::string(key) + " is not a list; none used");
            continue;
        }
        TakenRows taken = takeRows(*it);
        if (taken.leftOut > 0) {
            out.problems.push_back(std::to_string(taken.leftOut) + " rows of " + key +
                                   " have no plain picture name; left out");
        }
        if (taken.cut) {
            out.problems.push_back(std::string(key) + " has more than " +
                                   std::to_string(kMoreAppsMaxRows) +
                                   " rows; the rest left out");
        }
        *rows = std::move(taken.rows);
    }
    return out;
}

// Reads just the signature and the size fields of a PNG or JPEG; no pixels are decoded. Other
// formats give false, and so does a width or height of 0.
bool MoreAppsLoadServer::looksLikePicture(const std::string& b, int maxSide) {
    auto within = [maxSide](unsigned w, unsigned h) {
        return w > 0 && h > 0 && int(w) <= maxSide && int(h) <= maxSide;
    };
    static const char kPng[] = "\x89PNG\r\n\x1a\n";
    // The 24 bytes are the 8 of the signature, 4 of length, 4 of the chunk name at 12, then width
    // at 16 and height at 20, so the reads below stay inside.
    if (b.size() >= 24 && b.compare(0, 8, std::string(kPng, 8)) == 0 &&
        b.compare(12, 4, "IHDR") == 0) {
        // Two halves make one 32-bit number: 00 00 02 80 gives 640.
        const unsigned w = (be16(b, 16) << 16) | be16(b, 18);
        const unsigned h = (be16(b, 20) << 16) | be16(b, 22);
        return within(w, h);
    }
    if (b.size() >= 4 && static_cast<unsigned char>(b[0]) == 0xFF &&
        static_cast<unsigned char>(b[1]) == 0xD8) {
        // Walk the markers to the frame header, which holds the size.
        std::size_t i = 2;
        // The furthest byte read in a round is i + 8, the low half of the width, so this bound
        // covers every read.
        while (i + 9 < b.size()) {
            if (static_cast<unsigned char>(b[i]) != 0xFF) return false;
            const unsigned marker = static_cast<unsigned char>(b[i + 1]);
            // The length counts its own two bytes but not the two of the marker: a segment at 2
            // with length 16 is followed by one at 20.
            const unsigned len = be16(b, i + 2);
            // C4, C8 and CC lie in the same range but are no frame headers, so their bytes must
            // not be read as a size.
            const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                             marker != 0xCC;
            // A JPEG frame header stores the height before the width, hence the later offset
            // first.
            if (sof) return within(be16(b, i + 7), be16(b, i + 5));
            // A length below 2 cannot even hold itself, so the data is broken.
            if (len < 2) return false;
            i += 2 + len;
        }
    }
    // Also reached when a JPEG ends before its frame header.
    return false;
}

}  // namespace lumeko
