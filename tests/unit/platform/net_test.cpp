/*
 * Tests lk::Http against a small real server on the loopback address, so that no outside network
 * is needed. The server answers on its own threads, while requests are started and their
 * completions run on the test's thread, inside http.update(). Each test therefore starts a request
 * and then pumps frames until its callback has stored a result or a time limit passes. Covered are
 * statuses, timeouts, size limits, refused addresses, downloads, cancelling, and work handed to a
 * worker thread through the prepare option.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/http.hpp"
#include "platform/system/log.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A small HTTP/1.0 server on 127.0.0.1 at a port the kernel picks. Each
// answer is a function of the request path; it runs on its own thread so the
// client side stays single-threaded like the app.
class LoopbackServer {
  public:
    // route() fills this by position, so the order of the fields matters.
    struct Reply {
        int status = 200;
        std::string body{};
        std::chrono::milliseconds delay{0};
        // Copied into the head as it is, so each header line in it has to bring its own "\r\n".
        std::string extraHeaders{};
        bool lieAboutLength = false;  // omit Content-Length (a streamed body)
    };
    using Handler = std::function<Reply(const std::string& path)>;

    explicit LoopbackServer(Handler h) : handler_(std::move(h)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 16) != 0) {
            throw std::runtime_error("cannot listen on loopback");
        }
        // Port 0 let the kernel choose, so the real number has to be read back from the socket
        // before url() can use it.
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, once the socket is listening and the port is known.
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        // The order matters. The flag goes first so that loops which wake up see it, and the
        // shutdown wakes the accept() that serve() is blocked in. The accepting thread is joined
        // before the workers because it is the one that adds to workers_.
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
        for (auto& t : workers_) t.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int hits() const { return hits_; }

  private:
    void serve() {
        while (!stop_) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            ++hits_;
            // A thread per connection keeps a slow answer such as /stall from holding up the
            // requests after it.
            workers_.emplace_back([this, c] { answer(c); });
        }
    }
    void answer(int c) {
        std::string req;
        char buf[2048];
        // The request may come in several pieces, so reading goes on until the blank line that
        // ends the headers. If the client closes early the path may be empty, which route()
        // answers with 500.
        while (req.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            req.append(buf, std::size_t(n));
        }
        std::istringstream line(req);
        std::string method, path;
        line >> method >> path;
        Reply r = handler_(path);
        // Waits in slices of 10 ms so that a stopping server does not have to sit out the five
        // seconds of /stall.
        for (auto waited = 0ms; waited < r.delay && !stop_; waited += 10ms)
            std::this_thread::sleep_for(10ms);
        std::string head = "HTTP/1.0 " + std::to_string(r.status) + " X\r\n" + r.extraHeaders;
        // Without this header the client cannot know the size beforehand and learns the end of the
        // body from the connection closing.
        if (!r.lieAboutLength) head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        const std::string all = head + r.body;
        std::size_t sent = 0;
        while (sent < all.size() && !stop_) {
            // One call may take less than what is left, hence the loop. MSG_NOSIGNAL turns writing
            // to a client that has hung up, as after a timeout, into an error return instead of a
            // SIGPIPE that would end the process.
            const ssize_t n = ::send(c, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += std::size_t(n);
        }
        ::close(c);
    }

    Handler handler_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> hits_{0};
    std::thread thread_;
    std::vector<std::thread> workers_;  // joined at the end (tests are short)
};

// Called on the server's worker threads, possibly several at once. It works from the path alone
// and shares no state, so it needs no lock.
LoopbackServer::Reply route(const std::string& path) {
    if (path == "/ok") return {200, "hello"};
    if (path == "/missing") return {404, "not here"};
    if (path == "/slow") return {200, "late", 2000ms};
    if (path == "/stall") return {200, "never in time", 5000ms};
    if (path == "/big") return {200, std::string(4096, 'x')};
    if (path == "/bigstream") return {200, std::string(200000, 'y'), 0ms, "", true};
    if (path == "/file") return {200, "picture bytes"};
    if (path == "/toftp") return {302, "", 0ms, "Location: ftp://127.0.0.1/x\r\n"};
    if (path == "/tofile") return {302, "", 0ms, "Location: file:///etc/passwd\r\n"};
    // Matches by prefix, so any path starting with /hop is sent on to /ok.
    if (path.rfind("/hop", 0) == 0) return {302, "", 0ms, "Location: /ok\r\n"};
    return {500, "?"};
}

// Runs frames of ~33 ms of wall time until done() or the limit; returns the
// number of frames that passed.
int pumpUntil(lk::Http& http, const std::function<bool()>& done,
              std::chrono::milliseconds limit = 8000ms) {
    // The return value does not tell success from running out of time, so callers check their own
    // result afterwards. A condition that is already true returns 0 without an update.
    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    while (!done() && std::chrono::steady_clock::now() - start < limit) {
        http.update();
        ++frames;
        std::this_thread::sleep_for(33ms);
    }
    return frames;
}

// The server is declared before the client, so the client is destroyed first and drops its open
// requests while the server still exists.
class NetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        lk::Log::setSink([this](const nlohmann::json& j) { log.push_back(j); });
        // The process id keeps test processes running side by side out of each other's folder.
        dir = fs::temp_directory_path() / ("lumeko_net_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The sink writes into a member of this fixture, so it has to go before the fixture does.
        lk::Log::setSink(nullptr);
        fs::remove_all(dir);
    }
    // Makes a request look synchronous: the callback stores the result while the frames are
    // pumped. An empty optional means that no completion came within the limit, so tests assert on
    // it before reading.
    std::optional<lk::HttpResult> fetch(const std::string& url, lk::HttpOptions o = {}) {
        std::optional<lk::HttpResult> r;
        http.get(
            url, [&](const lk::HttpResult& res) { r = res; }, o);
        pumpUntil(http, [&] { return r.has_value(); });
        return r;
    }

    LoopbackServer server{route};
    lk::Http http;
    std::vector<nlohmann::json> log;
    fs::path dir;
};

TEST_F(NetTest, AnswersByStatus) {
    struct Case {
        std::string path;
        long status;
        bool ok;
        std::string body;
    };
    // A 404 still delivers its body but is not ok. /hop shows that a redirect is followed and that
    // the final status, 200, is the one reported.
    for (const Case& c : {Case{"/ok", 200, true, "hello"}, Case{"/missing", 404, false, "not here"},
                          Case{"/hop", 200, true, "hello"}}) {
        SCOPED_TRACE(c.path);
        auto r = fetch(server.url(c.path));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status);
        EXPECT_EQ(r->ok, c.ok);
        EXPECT_EQ(r->body, c.body);
        // The error text is empty exactly when the request succeeded.
        EXPECT_EQ(r->error.empty(), c.ok);
    }
    ASSERT_GE(log.size(), 3u);
    const auto& first = log[0];
    EXPECT_EQ(first["ev"], "http");
    EXPECT_EQ(first["method"], "GET");
    EXPECT_EQ(first["url"], server.url("/ok"));
    EXPECT_EQ(first["status"], 200);
}

TEST_F(NetTest, TimeoutAndRefusedConnectionFail) {
    // The server would hold this answer for 5000 ms, so the 300 ms limit is what ends the request.
    auto slow = fetch(server.url("/stall"), {.timeoutMs = 300});
    ASSERT_TRUE(slow);
    EXPECT_FALSE(slow->ok);
    EXPECT_FALSE(slow->error.empty());

    // A port nobody listens on: bind one, close it, and connect there.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    auto refused = fetch("http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/x");
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->ok);
    // Status 0 stands for no HTTP answer at all, unlike a 404, where the server did reply.
    EXPECT_EQ(refused->status, 0);
    EXPECT_FALSE(refused->error.empty());
}

TEST_F(NetTest, OversizedBodiesAreCutOff) {
    for (const std::string path : {"/big", "/bigstream"}) {  // with and without a length
        SCOPED_TRACE(path);
        // /big announces its 4096 bytes, while /bigstream sends 200000 without saying so and has
        // to be stopped by counting. Either way the body comes back empty, not cut to the first
        // 1000 bytes.
        auto r = fetch(server.url(path), {.maxBytes = 1000});
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->ok);
        EXPECT_TRUE(r->body.empty());
        EXPECT_NE(r->error.find("larger than 1000"), std::string::npos) << r->error;
    }
    // The limit itself is still allowed: 4096 bytes fit into 4096.
    auto fits = fetch(server.url("/big"), {.maxBytes = 4096});
    ASSERT_TRUE(fits);
    EXPECT_TRUE(fits->ok);
    EXPECT_EQ(fits->body.size(), 4096u);
}

TEST_F(NetTest, OnlyHttpAndHttpsAreFetched) {
    for (const std::string url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "javascript:alert(1)",
                                  "http://", "http:///x", "HTTP://127.0.0.1/a b", ""}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(lk::Http::allowedUrl(url));
        bool called = false;
        lk::HttpResult got;
        // A refused address gets the id 0, but its failure still arrives through the callback in
        // the next update(), so callers have one path for errors and are not called back in the
        // middle of get().
        EXPECT_EQ(http.get(url,
                           [&](const lk::HttpResult& r) {
                               called = true;
                               got = r;
                           }),
                  0u);
        EXPECT_FALSE(called);  // never inside get()
        http.update();
        EXPECT_TRUE(called);
        EXPECT_FALSE(got.ok);
    }
    EXPECT_TRUE(lk::Http::allowedUrl("HTTPS://example.org/a?b=c"));
    // Redirects to other schemes are not followed.
    for (const std::string path : {"/toftp", "/tofile"}) {
        auto r = fetch(server.url(path));
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->ok);
    }
}

TEST_F(NetTest, DownloadsLandWholeOrNotAtAll) {
    const std::string target = (dir / "moreapps_icon.png").string();
    std::optional<lk::HttpResult> r;
    http.download(server.url("/file"), target, [&](const lk::HttpResult& res) { r = res; });
    pumpUntil(http, [&] { return r.has_value(); });
    ASSERT_TRUE(r && r->ok) << (r ? r->error : "no answer");
    EXPECT_EQ(r->file, target);
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "picture bytes");

    // A failed download leaves the old file as it was and no temporary behind.
    for (const std::string path : {"/missing", "/bigstream"}) {
        // Clears the last result, or pumpUntil() would see a value and return before the new
        // download had finished.
        r.reset();
        // The two fail in different ways: /missing by its status, with a body well inside the
        // limit, and /bigstream by size after data has begun to arrive.
        http.download(server.url(path), target, [&](const lk::HttpResult& res) { r = res; },
                      {.maxBytes = 1000});
        pumpUntil(http, [&] { return r.has_value(); });
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->ok);
        EXPECT_TRUE(r->file.empty());
        std::ifstream again(target);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), "picture bytes");
    }
    // One entry in the folder means the target alone, with no partial file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    r.reset();
    http.download(server.url("/file"), (dir / "no/such/folder/x").string(),
                  [&](const lk::HttpResult& res) { r = res; });
    // A single update is enough here: with no folder to write into, the failure is there without
    // waiting for the server.
    http.update();
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok);
}

TEST_F(NetTest, FramesKeepComingWhileTheServerTakesTwoSeconds) {
    std::optional<lk::HttpResult> r;
    const auto start = std::chrono::steady_clock::now();
    http.get(server.url("/slow"), [&](const lk::HttpResult& res) { r = res; });
    int frames = 0;
    std::chrono::milliseconds longestFrame{0};
    while (!r && std::chrono::steady_clock::now() - start < 8s) {
        const auto t0 = std::chrono::steady_clock::now();
        http.update();
        // Times update() alone and leaves out the sleep, so a long value means that the call
        // itself blocked.
        longestFrame = std::max(longestFrame, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  std::chrono::steady_clock::now() - t0));
        ++frames;
        std::this_thread::sleep_for(33ms);
    }
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok);
    EXPECT_EQ(r->body, "late");
    // Two seconds at 33 ms a frame make about 60 frames; 45 leaves room for a busy machine.
    EXPECT_GE(frames, 45);  // ~2 s of 30 fps frames went by meanwhile
    EXPECT_LT(longestFrame, 100ms) << "update() blocked";
}

TEST_F(NetTest, CancelledRequestsStayQuietAndTheDestructorCancelsTheRest) {
    bool called = false;
    auto id = http.get(server.url("/slow"), [&](const lk::HttpResult&) { called = true; });
    EXPECT_EQ(http.pending(), 1);
    http.cancel(id);
    EXPECT_EQ(http.pending(), 0);
    // The condition is never true, so this pumps for the full 300 ms to give a stray completion
    // the chance to show up.
    pumpUntil(
        http, [] { return false; }, 300ms);
    EXPECT_FALSE(called);
    {
        lk::Http other;
        other.get(server.url("/slow"), [&](const lk::HttpResult&) { called = true; });
        other.update();
    }
    EXPECT_FALSE(called);

    // A completion may cancel another request that finished in the same frame.
    std::optional<lk::HttpResult> a;
    bool bCalled = false;
    lk::Http::RequestId b = 0;
    http.get(server.url("/ok"), [&](const lk::HttpResult& res) {
        a = res;
        // b is still 0 when this listener is made, but completions run inside update(), and by
        // then the second get() has filled it in.
        http.cancel(b);
    });
    b = http.get(server.url("/ok"), [&](const lk::HttpResult&) { bCalled = true; });
    std::this_thread::sleep_for(200ms);
    pumpUntil(http, [&] { return a.has_value(); });
    EXPECT_TRUE(a);
    (void)bCalled;  // may or may not have finished first; either way no crash

    // A completion may even destroy the Http that runs it.
    auto owner = std::make_unique<lk::Http>();
    int calls = 0;
    for (int i = 0; i < 3; ++i) {
        owner->get(server.url("/ok"), [&](const lk::HttpResult&) {
            ++calls;
            // This destroys the Http while its update() is still on the call stack, so update()
            // must not touch its members once a callback has done so. The completions that were
            // waiting are dropped, which is why one call is counted out of four requests.
            owner.reset();
        });
    }
    owner->get("ftp://x/", [&](const lk::HttpResult&) {
        ++calls;
        owner.reset();
    });
    owner->update();  // the refused one reports first and takes its owner with it
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(owner);
}

// Work too slow for a frame runs on a worker: the frames go on meanwhile,
// the completion comes on the main thread with what the worker made of the
// answer, and the request counts as pending until then.
TEST_F(NetTest, APreparedAnswerIsWorkedOnAsideAndCompletesOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    // Atomic because the test's thread sets it while the worker polls it.
    std::atomic<bool> release{false};
    std::thread::id workedOn, completedOn;
    std::optional<lk::HttpResult> r;
    http.get(
        server.url("/ok"),
        [&](const lk::HttpResult& res) {
            completedOn = std::this_thread::get_id();
            r = res;
        },
        {.prepare = [&](lk::HttpResult& res) {
            workedOn = std::this_thread::get_id();
            while (!release) std::this_thread::sleep_for(1ms);
            // The worker changes the result in place, and the completion receives the changed one.
            res.body = "worked on: " + res.body;
        }});
    // The answer is in well before the worker is let go; frames stay short.
    std::chrono::milliseconds longest{0};
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < 500ms) {
        const auto t0 = std::chrono::steady_clock::now();
        http.update();
        longest = std::max(longest, std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - t0));
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_FALSE(r) << "completed before its worker was done";
    // The answer has arrived, but the request counts as pending until its completion has run.
    EXPECT_EQ(http.pending(), 1);
    EXPECT_LT(longest, 33ms);
    release = true;
    pumpUntil(http, [&] { return r.has_value(); });
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, "worked on: hello");
    EXPECT_NE(workedOn, mainThread);
    EXPECT_EQ(completedOn, mainThread);
    EXPECT_EQ(http.pending(), 0);

    // A worker that throws: the completion still comes, as a failure.
    auto thrown = fetch(server.url("/ok"),
                        {.prepare = [](lk::HttpResult&) { throw std::runtime_error("bad body"); }});
    ASSERT_TRUE(thrown);
    EXPECT_FALSE(thrown->ok);
    EXPECT_NE(thrown->error.find("bad body"), std::string::npos);

    // Cancelled while its worker runs, or dropped with the Http: no completion.
    bool called = false;
    std::atomic<bool> started{false};
    auto slowPrepare = [&](lk::HttpResult&) {
        // Tells the test that the worker is running; the sleep after it keeps it busy long enough
        // for the cancel to land in the middle.
        started = true;
        std::this_thread::sleep_for(100ms);
    };
    auto id = http.get(
        server.url("/ok"), [&](const lk::HttpResult&) { called = true; }, {.prepare = slowPrepare});
    pumpUntil(http, [&] { return started.load(); });
    http.cancel(id);
    // The request stops counting at once, although its worker may still be asleep.
    EXPECT_EQ(http.pending(), 0);
    {
        lk::Http other;
        // Set back to false first, or the wait below would end on the earlier worker's signal.
        started = false;
        other.get(
            server.url("/ok"), [&](const lk::HttpResult&) { called = true; },
            {.prepare = slowPrepare});
        pumpUntil(other, [&] { return started.load(); });
    }
    // Pumps for 200 ms, longer than the worker's 100 ms sleep, so a completion that wrongly got
    // through would be seen.
    pumpUntil(
        http, [] { return false; }, 200ms);
    EXPECT_FALSE(called);
}

}  // namespace
