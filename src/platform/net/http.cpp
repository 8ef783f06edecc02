/*
 * Runs HTTP GETs and file downloads side by side on one curl multi handle, moved on by polling. A
 * request enters through start(), which either queues a failure or hands a Transfer to curl;
 * onData() collects its bytes and finish() turns the outcome into an HttpResult. The result then
 * goes straight to the callback, or first through a std::async worker when a prepare function was
 * given. Callbacks run only from update(), and nothing completes unless it keeps being called. The
 * request lists have no lock: a worker gets just the result and the function moved into it.
 */
#include "platform/net/http.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <future>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/system/errors.hpp"
#include "platform/system/log.hpp"

namespace lk {
namespace {

void globalInit() {
    // Runs curl's process-wide setup one time, however many Http objects are made; call_once makes
    // a second thread wait until it is done.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string lower(std::string s) {
    // tolower is undefined for negative values, which a plain char above 0x7f can be, hence the
    // cast.
    for (auto& ch : s) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// One request from start() to finish(). It stays at one heap address because curl holds pointers
// to it and to errbuf. The destructor sees to the file but leaves easy alone: whoever drops a
// Transfer must detach and clean up that handle first.
struct Transfer {
    Http::RequestId id = 0;
    CURL* easy = nullptr;
    std::string url;
    Http::Callback done;
    std::function<void(HttpResult&)> prepare;
    bool download = false;
    std::string path, tmpPath;
    std::FILE* file = nullptr;
    std::string body;
    std::int64_t received = 0;
    std::int64_t maxBytes = 0;
    bool tooLarge = false;
    bool writeFailed = false;
    char errbuf[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (file) std::fclose(file);
        // A path still set here means the download was not renamed into place, so the partial file
        // goes. It is closed first, since Windows may refuse to delete an open file.
        if (!tmpPath.empty()) {
            std::error_code ec;
            std::filesystem::remove(tmpPath, ec);
        }
    }
};

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Checked before the bytes are stored, so the cap is never passed. With a cap of 8388608,
    // 8380000 received and 16384 arriving, the sum of 8396384 is over it and nothing of this block
    // is kept.
    if (t->received + std::int64_t(n) > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->received += std::int64_t(n);
    if (t->download) {
        if (std::fwrite(data, 1, n, t->file) != n) {
            // Curl reports any short count as a general write error; the flag lets finish() tell a
            // failed write from the size cap.
            t->writeFailed = true;
            return 0;
        }
    } else {
        t->body.append(data, n);
    }
    return n;
}

void deliver(const Http::Callback& done, const HttpResult& r) {
    if (!done) return;
    Errors::guard([&] { done(r); });
}

void logResult(const HttpResult& r) {
    nlohmann::json f = {{"method", "GET"}, {"url", r.url}, {"status", r.status}};
    if (!r.ok) f["error"] = r.error;
    Log::event("http", f);
}

}  // namespace

// A request sits in one of running, failed or preparing at a time and leaves its list before its
// callback is called, so the callback may start or cancel requests.
struct Http::Impl {
    CURLM* multi = nullptr;
    // Cleared when the Http goes away, so that a completion that destroys
    // its owner ends the update loop safely.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // Incremented before use: the first id is 1, which leaves 0 to mean not started.
    RequestId nextId = 0;
    std::map<RequestId, std::unique_ptr<Transfer>> running;
    // Requests that failed before starting; reported from the next update so
    // callers never see their callback run inside get().
    std::vector<std::pair<Callback, HttpResult>> failed;
    // Answers on a worker thread (HttpOptions::prepare).
    struct Preparing {
        RequestId id;
        Callback done;
        std::future<HttpResult> result;
    };
    std::vector<Preparing> preparing;

    // A null path means a GET. Each return of 0 goes with an entry in failed, so the callback
    // still comes.
    RequestId start(const std::string& url, const std::string* path, Callback done,
                    const HttpOptions& o);
    void finish(RequestId id, CURLcode code);
};

Http::Http() : impl_(std::make_unique<Impl>()) {
    globalInit();
    impl_->multi = curl_multi_init();
}

// alive is cleared first, so an update() up the stack whose callback destroyed this object returns
// without touching impl_. Easy handles leave the multi handle before their cleanup, and the multi
// handle goes last.
Http::~Http() {
    *impl_->alive = false;
    for (auto& [id, t] : impl_->running) {
        curl_multi_remove_handle(impl_->multi, t->easy);
        curl_easy_cleanup(t->easy);
    }
    impl_->running.clear();
    impl_->preparing.clear();  // each waits for its worker
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

bool Http::allowedUrl(const std::string& url) {
    const std::string l = lower(url.substr(0, 8));
    size_t hostAt = 0;
    if (l.rfind("http://", 0) == 0)
        hostAt = 7;
    else if (l.rfind("https://", 0) == 0)
        hostAt = 8;
    else
        return false;
    if (url.size() <= hostAt || url[hostAt] == '/') return false;
    for (unsigned char ch : url) {
        if (ch <= 0x20 || ch == 0x7f) return false;  // no spaces or control characters
    }
    return true;
}

Http::RequestId Http::get(const std::string& url, Callback done, HttpOptions options) {
    return impl_->start(url, nullptr, std::move(done), options);
}

Http::RequestId Http::download(const std::string& url, const std::string& path, Callback done,
                               HttpOptions options) {
    return impl_->start(url, &path, std::move(done), options);
}

Http::RequestId Http::Impl::start(const std::string& url, const std::string* path, Callback done,
                                  const HttpOptions& o) {
    HttpResult fail;
    fail.url = url;
    if (!allowedUrl(url)) {
        fail.error = "only http and https addresses are fetched";
        Log::error("HTTP request refused: " + url);
        failed.emplace_back(std::move(done), fail);
        return 0;
    }
    auto t = std::make_unique<Transfer>();
    t->id = ++nextId;
    t->url = url;
    t->done = std::move(done);
    t->prepare = o.prepare;
    // No cap is no option: a hostile server could fill the memory or the disk.
    t->maxBytes = o.maxBytes > 0 ? o.maxBytes : HttpOptions{}.maxBytes;
    if (path) {
        t->download = true;
        t->path = *path;
        t->tmpPath = *path + ".part";
        t->file = std::fopen(t->tmpPath.c_str(), "wb");
        if (!t->file) {
            // Nothing was opened, so the destructor must not delete whatever has that name. Later
            // early returns keep the path set and let the destructor close and delete the new
            // file.
            t->tmpPath.clear();
            fail.error = "cannot write " + *path;
            failed.emplace_back(std::move(t->done), fail);
            return 0;
        }
    }
    t->easy = curl_easy_init();
    if (!t->easy) {
        fail.error = "cannot start a transfer";
        failed.emplace_back(std::move(t->done), fail);
        return 0;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, long(o.maxRedirects));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, o.timeoutMs);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Refuses a body whose announced length is over the cap; onData() catches those that announce
    // none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t->maxBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
    // update() reads this pointer back to learn which request a finished handle belongs to.
    curl_easy_setopt(e, CURLOPT_PRIVATE, static_cast<void*>(t.get()));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Lumeko/0.1");
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    if (curl_multi_add_handle(multi, e) != CURLM_OK) {
        curl_easy_cleanup(e);
        t->easy = nullptr;
        fail.error = "cannot start a transfer";
        failed.emplace_back(std::move(t->done), fail);
        return 0;
    }
    const RequestId id = t->id;
    running.emplace(id, std::move(t));
    return id;
}

// An id that is 0, unknown or already completed does nothing. Dropping a request that is being
// prepared waits for its worker, because the destructor of a std::async future blocks until the
// task ends.
void Http::cancel(RequestId id) {
    auto& prep = impl_->preparing;
    prep.erase(std::remove_if(prep.begin(), prep.end(),
                              [id](const Impl::Preparing& p) { return p.id == id; }),
               prep.end());
    auto it = impl_->running.find(id);
    if (it == impl_->running.end()) return;
    curl_multi_remove_handle(impl_->multi, it->second->easy);
    curl_easy_cleanup(it->second->easy);
    impl_->running.erase(it);
}

int Http::pending() const {
    return int(impl_->running.size() + impl_->failed.size() + impl_->preparing.size());
}

void Http::Impl::finish(RequestId id, CURLcode code) {
    auto it = running.find(id);
    if (it == running.end()) return;  // cancelled by an earlier completion
    std::unique_ptr<Transfer> t = std::move(it->second);
    running.erase(it);
    CURL* easy = t->easy;
    curl_multi_remove_handle(multi, easy);

    HttpResult r;
    r.url = t->url;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
    // The flags are tested before code, which is just a general write error when onData() stopped
    // the transfer. The status comes last: a 404 received in full has CURLE_OK and fails only
    // there.
    if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "the answer is larger than " + std::to_string(t->maxBytes) + " bytes";
    } else if (t->writeFailed) {
        r.error = "cannot write " + t->path;
    } else if (code != CURLE_OK) {
        r.error = t->errbuf[0] ? std::string(t->errbuf) : std::string(curl_easy_strerror(code));
    } else if (r.status < 200 || r.status >= 300) {
        r.error = "HTTP status " + std::to_string(r.status);
    }
    r.ok = r.error.empty();
    curl_easy_cleanup(easy);
    t->easy = nullptr;

    if (t->download) {
        // Buffered bytes may reach the disk only at fclose, so a full disk can show up here after
        // a transfer that went well.
        const bool flushed = std::fclose(t->file) == 0;
        t->file = nullptr;
        if (r.ok && !flushed) {
            r.ok = false;
            r.error = "cannot write " + t->path;
        }
        if (r.ok) {
            std::error_code ec;
            std::filesystem::rename(t->tmpPath, t->path, ec);
            if (ec) {
                r.ok = false;
                r.error = "cannot write " + t->path + ": " + ec.message();
            } else {
                // The file now has its final name; an empty path keeps the destructor from
                // deleting anything.
                t->tmpPath.clear();
                r.file = t->path;
            }
        }
    } else if (code == CURLE_OK) {
        r.body = std::move(t->body);  // also for an error status: it may explain
    }
    logResult(r);
    if (t->prepare) {
        // Copied before r moves into the worker, because the catch below has to build a new
        // result.
        const std::string url = r.url;
        auto work = [prepare = std::move(t->prepare), r = std::move(r)]() mutable {
            try {
                prepare(r);
            } catch (const std::exception& e) {
                r.ok = false;
                r.error = std::string("cannot prepare the answer: ") + e.what();
            } catch (...) {
                r.ok = false;
                r.error = "cannot prepare the answer";
            }
            // r is a capture and not a local, so without the move the whole body would be copied.
            return std::move(r);
        };
        std::future<HttpResult> result;
        try {
            // launch::async asks for a real thread; a deferred task would never show as ready to
            // the poll in update().
            result = std::async(std::launch::async, std::move(work));
        } catch (const std::system_error& e) {  // no thread to be had
            HttpResult failed;
            failed.url = url;
            failed.error = std::string("cannot prepare the answer: ") + e.what();
            deliver(t->done, failed);
            return;
        }
        preparing.push_back({id, std::move(t->done), std::move(result)});
        return;
    }
    deliver(t->done, r);
}

void Http::update() {
    const std::shared_ptr<bool> alive = impl_->alive;
    std::vector<std::pair<Callback, HttpResult>> failed;
    // The swap empties the member list, so a request refused inside one of these callbacks waits
    // for the next update().
    failed.swap(impl_->failed);
    for (auto& [done, r] : failed) {
        logResult(r);
        deliver(done, r);
        if (!*alive) return;
    }
    // Prepared answers whose worker is done; a completion may add or cancel some.
    for (;;) {
        auto& prep = impl_->preparing;
        auto it = std::find_if(prep.begin(), prep.end(), [](const Impl::Preparing& p) {
            return p.result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
        if (it == prep.end()) break;
        // Moved out and erased before the call, since a callback that changes the vector would
        // invalidate the iterator. get() does not block here, the result being ready.
        Impl::Preparing p = std::move(*it);
        prep.erase(it);
        deliver(p.done, p.result.get());
        if (!*alive) return;
    }
    if (impl_->running.empty()) return;
    int still = 0;
    curl_multi_perform(impl_->multi, &still);
    // Collect first: a completion may add or cancel requests.
    std::vector<std::pair<RequestId, CURLcode>> done;
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(impl_->multi, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        char* priv = nullptr;
        curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &priv);
        // Ids are kept instead of pointers: an earlier callback may cancel a later request and
        // free its Transfer, and finish() then finds no such id.
        if (auto* t = reinterpret_cast<Transfer*>(priv)) done.emplace_back(t->id, m->data.result);
    }
    for (auto& [id, code] : done) {
        impl_->finish(id, code);
        if (!*alive) return;
    }
}

}  // namespace lk
