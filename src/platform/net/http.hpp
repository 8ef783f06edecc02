#pragma once
// HTTP GET and file download on libcurl's multi interface. Nothing here
// blocks: update(), called once a frame by the main loop, moves the
// transfers on and runs the completions, so callbacks come on the main
// thread between frames. Only http and https are spoken, redirects included.
// A request may hand its answer to a worker thread first (HttpOptions::prepare).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace lk {

struct HttpResult {
    std::string url;
    long status = 0;    // HTTP status; 0 when no answer came
    bool ok = false;    // a 2xx answer, fully received (and saved, for downloads)
    std::string body;   // GET only
    std::string file;   // download only: the saved file, set when ok
    std::string error;  // why it failed, empty when ok
};

struct HttpOptions {
    long connectTimeoutMs = 10000;
    long timeoutMs = 30000;  // the whole transfer
    // A larger body is cut off and fails; 0 or less keeps this default.
    std::int64_t maxBytes = 8 * 1024 * 1024;
    int maxRedirects = 5;
    // Work on the finished answer that is too slow for a frame, such as
    // decoding a large body: it runs on a worker thread, and the completion
    // follows on the main thread from a later update(). It may change the
    // result; it must touch only what it owns or captures, and not log.
    std::function<void(HttpResult&)> prepare = {};
};

class Http {
  public:
    using Callback = std::function<void(const HttpResult&)>;
    using RequestId = std::uint64_t;

    Http();
    ~Http();  // cancels what is still running, without callbacks (waits for a prepare)
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    // Both return 0 (and report the error from the next update) when the
    // request cannot start: a scheme other than http/https, a bad URL.
    RequestId get(const std::string& url, Callback done, HttpOptions options = {});
    // The body goes to a temporary file beside `path`, renamed over `path`
    // only when the whole answer arrived with a 2xx status.
    RequestId download(const std::string& url, const std::string& path, Callback done,
                       HttpOptions options = {});
    // Drops a request without its callback.
    void cancel(RequestId id);

    // Moves transfers on and runs the completions that are ready.
    void update();
    int pending() const;  // requests not yet completed (being prepared included)

    // True for http:// and https:// URLs with a host.
    static bool allowedUrl(const std::string& url);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lk
