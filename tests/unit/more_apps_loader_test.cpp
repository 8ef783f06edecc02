// The more-apps loader against a real HTTP server on loopback: the update
// reply, the pictures and the cache "moreapps.txt" it leaves behind.
#include "promo/more_apps_loader.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/http.hpp"
#include "framework/save_data.hpp"
#include "platform/system/files.hpp"
#include "promo/more_apps_cache.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;

// The header of a PNG picture of w x h pixels: what the loader checks.
std::string png(unsigned w = 205, unsigned h = 100) {
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (unsigned v : {w, h}) {
        // Writes four bytes with the highest first: 205 becomes 00 00 00 cd.
        for (int s = 24; s >= 0; s -= 8) b.push_back(char((v >> s) & 0xff));
    }
    b += std::string("\x08\x06\0\0\0", 5);
    // Zero bytes stand in place of pixel data, so the result passes a check of its header but
    // holds no image to draw.
    return b + std::string(64, '\0');
}

// What the server answers for one picture. The defaults make a good answer, so {} is a valid
// picture and a test names just the field it wants to spoil.
struct Picture {
    int status = 200;
    std::string body = png();
    int delayMs = 0;
    // When set, it wins over status and body.
    std::string redirect = "";
};

// Runs the loader against an HTTP server on a thread of its own. The handlers read update,
// updateDelayMs and pictures without a lock, so a test fills these in before it starts the loader
// and leaves them alone until the requests are done.
class MoreAppsLoaderTest : public ::testing::Test {
  protected:
    fs::path root = fs::temp_directory_path() /
                    ("h13_loader_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // One level below root, so that a file written outside the documents folder still lands where
    // filesUnder(root) can see it.
    fs::path docs = root / "docs";
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // While this is empty the handler returns without setting a status or a body.
    std::optional<std::pair<int, std::string>> update;  // status, body
    int updateDelayMs = 0;
    std::map<std::string, Picture> pictures;
    // Atomic because server threads raise it while the test thread reads it.
    std::atomic<int> pictureHits{0};
    lk::Http http;

    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(docs);
        // Registered before the pattern below, which matches this path too. The first match
        // answers, so in the other order the update request would count as a picture and get a
        // 404.
        server.Get("/serverapis/moreapps/update.php",
                   [this](const httplib::Request&, httplib::Response& res) {
                       if (updateDelayMs)
                           std::this_thread::sleep_for(std::chrono::milliseconds(updateDelayMs));
                       if (!update) return;
                       res.status = update->first;
                       res.set_content(update->second, "application/json");
                   });
        server.Get(R"(/serverapis/moreapps/(.+))",
                   [this](const httplib::Request& req, httplib::Response& res) {
                       // Counted before the lookup, so requests for unknown pictures are included.
                       ++pictureHits;
                       auto it = pictures.find(req.matches[1]);
                       if (it == pictures.end()) {
                           res.status = 404;
                           return;
                       }
                       const Picture& p = it->second;
                       if (p.delayMs)
                           std::this_thread::sleep_for(std::chrono::milliseconds(p.delayMs));
                       if (!p.redirect.empty()) {
                           res.set_redirect(p.redirect);
                           return;
                       }
                       res.status = p.status;
                       res.set_content(p.body, "image/png");
                   });
        server.set_keep_alive_max_count(1);  // no idle connection holds up stop()
        // The system picks a free port, which lets several test processes run side by side.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        // listen_after_bind() blocks until stop(), hence the thread. The wait after it keeps a
        // test from calling stop() or sending requests before the server runs.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(1ms);
    }
    void TearDown() override {
        // Has to come before join(), which would otherwise wait for a listener that does not end.
        // The thread is not joinable if SetUp gave up at the port check.
        server.stop();
        if (thread.joinable()) thread.join();
        fs::remove_all(root);
    }

    std::string address() const { return "http://127.0.0.1:" + std::to_string(port); }
    // Reply size and the other limits keep their defaults; the picture cap of 1 MiB is what the 50
    // MiB download further down runs into.
    lumeko::MoreAppsLoaderOptions options() const {
        return {.server = address(),
                .connectTimeoutMs = 2000,
                .timeoutMs = 5000,
                .maxPictureBytes = 1024 * 1024};
    }
    // Runs the loader's completions as the engine's frames would, until idle.
    void settle(std::chrono::milliseconds limit = 10s) {
        // The limit is real time, so a request that does not finish cannot hang the test run.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (http.pending() > 0 && std::chrono::steady_clock::now() < end) {
            http.update();
            std::this_thread::sleep_for(2ms);
        }
        http.update();
    }
    void run(lumeko::MoreAppsLoaderOptions o) {
        // The loader is a temporary and is gone before settle() handles the first completion, so
        // the completions must not depend on the object.
        lumeko::MoreAppsLoadServer(http, docs.string(), o).init();
        settle();
    }
    void run() { run(options()); }
    // Empty when the file cannot be read, which makes a missing cache differ from an empty one.
    std::optional<std::string> cacheText() const {
        return lk::Files::readFile((docs / lumeko::kMoreAppsCache).string());
    }
    json cache() const {
        auto t = cacheText();
        // A missing file gives JSON null, which fails the is_object() check of the callers that
        // ask.
        return t ? json::parse(*t) : json();
    }
    static std::vector<std::string> images(const json& list) {
        std::vector<std::string> out;
        for (const auto& r : list) out.push_back(r["image"]);
        return out;
    }
    void writeCache(const std::string& text) const {
        // A failed ASSERT leaves just this helper; the test records the failure and carries on.
        ASSERT_TRUE(lk::Files::writeFileAtomic((docs / lumeko::kMoreAppsCache).string(), text));
    }
    std::vector<std::string> filesUnder(const fs::path& dir) const {
        std::vector<std::string> out;
        for (auto& e : fs::recursive_directory_iterator(dir)) {
            // Folders are listed as well as files, which is why the expected list for root starts
            // with "docs".
            out.push_back(fs::relative(e.path(), dir).string());
        }
        // Directory order is unspecified, so lists are compared sorted.
        std::sort(out.begin(), out.end());
        return out;
    }
};

using Strings = std::vector<std::string>;

// Replies whose shape decides the cache, with the pictures the server has.
TEST_F(MoreAppsLoaderTest, RepliesGiveTheCacheTheyShould) {
    struct Case {
        const char* name;
        std::string reply;
        Strings apps, ads;  // local names in the cache
    };
    const std::vector<Case> cases = {
        {"empty object", "{}", {}, {}},
        {"empty lists", R"({"apps": [], "ads": []})", {}, {}},
        {"apps not a list",
         R"({"apps": "x", "ads": [{"image": "a.png", "type": "link"}]})",
         {},
         {"moreapps_ads_a.png"}},
        {"rows without image or not objects",
         R"({"apps": [{"scheme": "x"}, 5, {"image": 7}, {"image": "a.png", "scheme": "s"}]})",
         {"moreapps_a.png"},
         {}},
        {"hostile names",
         R"({"apps": [{"image": "../x"}, {"image": "a/b"}, {"image": "/etc/passwd"},
                      {"image": ""}, {"image": "."}, {"image": ".."}, {"image": "a\\b"},
                      {"image": ")" +
             std::string(300, 'n') + R"("}, {"image": "a.png"}]})",
         {"moreapps_a.png"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a fresh folder a picture saved in an earlier round would count as already on the
        // device.
        fs::remove_all(docs);
        fs::create_directories(docs);
        pictures = {{"a.png", {}}};
        update = {{200, c.reply}};
        run();
        const json got = cache();
        // Even an empty reply writes a cache, as an object with two empty lists.
        ASSERT_TRUE(got.is_object());
        EXPECT_EQ(images(got["apps"]), c.apps);
        EXPECT_EQ(images(got["ads"]), c.ads);
        // Nothing outside the documents folder, and only the names above in it.
        Strings expected = c.apps;
        expected.insert(expected.end(), c.ads.begin(), c.ads.end());
        expected.push_back(lumeko::kMoreAppsCache);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(filesUnder(docs), expected);
        // The same names once more, seen from one level up: a file that escaped through "../x"
        // would show here. "docs" sorts before "docs/...", so the list is in order already.
        EXPECT_EQ(filesUnder(root), [&] {
            Strings s{"docs"};
            for (auto& e : expected) s.push_back("docs/" + e);
            return s;
        }());
    }
}

// Replies that must leave "moreapps.txt" byte for byte as it was.
TEST_F(MoreAppsLoaderTest, BadRepliesLeaveTheCacheUntouched) {
    struct Case {
        const char* name;
        int status;
        std::string body;
    };
    // The last body is exactly one level over the limit: object, list and row make 3, and
    // kMaxJsonDepth - 2 more brackets bring it to kMaxJsonDepth + 1.
    const std::vector<Case> cases = {
        {"not JSON", 200, "<html>oops</html>"},
        {"a JSON array", 200, R"([{"image": "a.png"}])"},
        {"server error", 500, R"({"apps": []})"},
        {"not found", 404, R"({"apps": []})"},
        // Copying a row this deep used to overflow the stack.
        {"nested 100,000 levels deep", 200,
         R"({"apps":[{"image":"a.png","x":)" + std::string(100000, '[') + "0" +
             std::string(100000, ']') + R"(}],"ads":[]})"},
        {"nested one level too deep", 200,
         R"({"apps":[{"image":"a.png","x":)" + std::string(lk::kMaxJsonDepth - 2, '[') +
             std::string(lk::kMaxJsonDepth - 2, ']') + R"(}],"ads":[]})"},
    };
    // The space at the end would be lost if the file were parsed and written again, so equal bytes
    // mean that it was left alone.
    const std::string before =
        R"({"ads":[{"image":"moreapps_ads_z.png","type":"app"}],"apps":[]} )";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeCache(before);
        update = {{c.status, c.body}};
        // The picture can be had, so its absence below shows that the reply was refused and not
        // that a download failed.
        pictures = {{"a.png", {}}};
        run();
        EXPECT_EQ(cacheText(), before);
        EXPECT_FALSE(fs::exists(docs / "moreapps_a.png"));
    }
}

// A reply at the size cap, of the kind slowest to decode (many tiny values),
// and the frames go on at their pace while it arrives and is decoded.
TEST_F(MoreAppsLoaderTest, ALargeReplyIsDecodedWhileFramesGoOn) {
    std::string reply = R"({"ads": [], "apps": [)";
    Strings want;
    for (int i = 0; i < int(lumeko::kMoreAppsMaxRows); ++i) {
        const std::string name = "app" + std::to_string(i) + ".png";
        // With its picture already stored a row needs no download, so the test measures the reply
        // alone.
        ASSERT_TRUE(lk::Files::writeFileAtomic((docs / ("moreapps_" + name)).string(), png()));
        reply += (i ? "," : "") + std::string(R"({"image": ")") + name + R"(", "name": "An app"})";
        want.push_back("moreapps_" + name);
    }
    while (reply.size() < 1000 * 1000 - 8) reply += ",[{}]";  // not rows: left out
    // The filler stops at 999,992 bytes or just after. It adds 5 at a time, so it reaches at most
    // 999,996, and these two characters make 999,998.
    reply += "]}";
    ASSERT_LE(reply.size(), std::size_t(options().maxReplyBytes));
    update = {{200, reply}};
    // The loop of settle() is written out below so that each update() can be timed.
    lumeko::MoreAppsLoadServer(http, docs.string(), options()).init();
    // The frame's cost is the main thread's own CPU time: wall time would also
    // count the moments a loaded machine gives the thread no core at all.
    const auto threadCpu = [] {
        timespec ts{};
        // Counts the CPU time of the calling thread, so decoding on a worker is left out and
        // decoding inside update() would show.
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
    };
    auto longest = 0ms;
    int frames = 0;
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (http.pending() > 0 && std::chrono::steady_clock::now() < end) {
        const auto t0 = threadCpu();
        http.update();
        // The cast drops fractions of a millisecond, so 32.9 counts as 32.
        longest = std::max(longest,
                           std::chrono::duration_cast<std::chrono::milliseconds>(threadCpu() - t0));
        ++frames;
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(http.pending(), 0);
    EXPECT_LT(longest, 33ms) << "over " << frames << " frames";
    EXPECT_EQ(images(cache()["apps"]), want);
    EXPECT_EQ(pictureHits.load(), 0);
}

TEST_F(MoreAppsLoaderTest, AStoredCacheNestedTooDeeplyReadsAsNoListAndIsReplaced) {
    writeCache(R"({"apps":[{"image":"moreapps_a.png","x":)" + std::string(100000, '[') +
               std::string(100000, ']') + R"(}],"ads":[]})");
    // The server has no pictures in this test, so the row in the final cache can only come from
    // this stored file.
    ASSERT_TRUE(lk::Files::writeFileAtomic((docs / "moreapps_a.png").string(), png()));
    const lumeko::MoreAppsCache read = lumeko::readMoreAppsCache(lumeko::LocalStore(docs.string()));
    // Text that is too deep reads as two empty lists and not as an error, so a caller can go on
    // with it.
    EXPECT_EQ(read.apps, json::array());
    EXPECT_EQ(read.ads, json::array());
    update = {{200, R"({"apps": [{"image": "a.png"}]})"}};
    run();
    EXPECT_EQ(images(cache()["apps"]), (Strings{"moreapps_a.png"}));
}

// The decoded reply that the worker hands over: only rows that may be kept,
// at most the cap of each list, and its complaints for the log.
TEST(MoreAppsReply, DecodedRepliesKeepOnlyRowsThatMayBeShown) {
    using lumeko::MoreAppsLoadServer;
    std::string many = R"({"apps": [)";
    // 70 rows against a cap of 64. They share one image name and still count separately: repeated
    // names are not merged.
    for (int i = 0; i < 70; ++i) many += (i ? "," : "") + std::string(R"({"image": "p.png"})");
    many += "]}";
    struct Case {
        const char* what;
        std::string body;
        // False when the reply as a whole is refused. A list of the wrong type leaves it true and
        // gives that list no rows.
        bool usable;
        std::size_t apps, ads;
        // A part of the one complaint expected; the full text may say more.
        const char* problem;  // "" : none
    };
    // The 40 brackets are never closed, yet the complaint is about depth and not about bad JSON.
    // In "rows left out" the number 3 and "../x" are dropped under a single complaint.
    const Case cases[] = {
        {"good", R"({"apps": [{"image": "a.png"}], "ads": [{"image": "b.png"}]})", true, 1, 1, ""},
        {"not JSON", "<html>", false, 0, 0, "not a JSON object"},
        {"an array", "[]", false, 0, 0, "not a JSON object"},
        {"too deep", std::string(40, '['), false, 0, 0, "nested deeper"},
        {"ads not a list", R"({"ads": 3})", true, 0, 0, "ads is not a list"},
        {"rows left out", R"({"apps": [3, {"image": "../x"}, {"image": "ok.png"}]})", true, 1, 0,
         "2 rows of apps"},
        {"more rows than the cap", many, true, lumeko::kMoreAppsMaxRows, 0, "more than 64 rows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Called without a loader or a server: the result depends on the text alone.
        const lumeko::MoreAppsReply r = MoreAppsLoadServer::decodeReply(c.body);
        EXPECT_EQ(r.usable, c.usable);
        EXPECT_EQ(r.apps.size(), c.apps);
        EXPECT_EQ(r.ads.size(), c.ads);
        if (*c.problem) {
            ASSERT_EQ(r.problems.size(), 1u);
            EXPECT_NE(r.problems[0].find(c.problem), std::string::npos) << r.problems[0];
        } else {
            EXPECT_TRUE(r.problems.empty());
        }
    }
}

TEST_F(MoreAppsLoaderTest, NoAnswerLeavesTheCacheAsItWasAndAMissingOneMissing) {
    auto closed = options();
    {
        // A port that was just free: bound, read and closed, so nobody listens there.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        // The port stays 0, which asks the system for a free one; getsockname() then reads back
        // which it was.
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len), 0);
        ::close(fd);
        // The port comes in network byte order and is turned round before it is printed.
        closed.server = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port));
    }
    run(closed);
    EXPECT_FALSE(fs::exists(docs / lumeko::kMoreAppsCache));
    const std::string before = R"({"apps":[{"image":"moreapps_q.png"}],"ads":[]})";
    writeCache(before);
    run(closed);
    EXPECT_EQ(cacheText(), before);
}

TEST_F(MoreAppsLoaderTest, NoServerAddressDoesNothing) {
    // A usable reply is ready, so a request sent by mistake would leave a cache behind.
    update = {{200, R"({"apps": [{"image": "a.png"}]})"}};
    run({.server = ""});
    EXPECT_FALSE(fs::exists(docs / lumeko::kMoreAppsCache));
    EXPECT_EQ(http.pending(), 0);
}

TEST_F(MoreAppsLoaderTest, PicturesOnTheDeviceAreNotFetchedAndKeepReplyOrder) {
    for (const char* f : {"moreapps_b.png", "moreapps_a.png"}) {
        ASSERT_TRUE(lk::Files::writeFileAtomic((docs / f).string(), png()));
    }
    // b stands before a, so a list sorted by name would fail the order check.
    update = {{200, R"({"apps": [{"image": "b.png", "extra": 1}, {"image": "a.png"}]})"}};
    run();
    // Neither picture is on the server, and no request was even tried.
    EXPECT_EQ(pictureHits.load(), 0);
    EXPECT_EQ(images(cache()["apps"]), (Strings{"moreapps_b.png", "moreapps_a.png"}));
    EXPECT_EQ(cache()["apps"][0]["extra"], 1);  // members the loader does not know are kept
}

TEST_F(MoreAppsLoaderTest, FetchedRowsStandInTheOrderTheirDownloadsCompleted) {
    ASSERT_TRUE(lk::Files::writeFileAtomic((docs / "moreapps_old.png").string(), png()));
    // The old picture is on the device and comes first. Then three.png finishes after 50 ms and
    // one.png after 400, although the reply names them the other way round. This works because
    // downloads do not wait for one another.
    pictures = {{"one.png", {.delayMs = 400}}, {"three.png", {.delayMs = 50}}};  // two.png: 404
    update = {{200, R"({"apps": [{"image": "one.png"}, {"image": "two.png"},
                                 {"image": "three.png"}, {"image": "old.png"}]})"}};
    run();
    EXPECT_EQ(images(cache()["apps"]),
              (Strings{"moreapps_old.png", "moreapps_three.png", "moreapps_one.png"}));
    EXPECT_FALSE(fs::exists(docs / "moreapps_two.png"));
}

TEST_F(MoreAppsLoaderTest, AnAdvertAndAnAppWithOnePictureGiveTwoFiles) {
    pictures = {{"same.png", {}}};
    update = {{200, R"({"apps": [{"image": "same.png"}],
                        "ads": [{"image": "same.png", "type": "app"}]})"}};
    run();
    EXPECT_EQ(images(cache()["apps"]), (Strings{"moreapps_same.png"}));
    // The prefix differs between the lists, so equal picture names do not overwrite each other.
    EXPECT_EQ(images(cache()["ads"]), (Strings{"moreapps_ads_same.png"}));
    EXPECT_TRUE(fs::exists(docs / "moreapps_same.png"));
    EXPECT_TRUE(fs::exists(docs / "moreapps_ads_same.png"));
}

// Downloads that must not count: the row is left out and no file stays.
TEST_F(MoreAppsLoaderTest, BrokenPictureDownloadsLeaveNoRowAndNoFile) {
    struct Case {
        const char* name;
        Picture picture;
    };
    // Each case spoils one thing. The 50 MiB body begins with a good header, so its size is the
    // sole reason to refuse it, and 10000 x 10000 is stated in the header alone.
    const std::vector<Case> cases = {
        {"server error", {.status = 500}},
        {"not a picture", {.body = "hello, I am text"}},
        {"too many pixels", {.body = png(10000, 10000)}},
        {"50 MiB cut off", {.body = png() + std::string(50 * 1024 * 1024, 'x')}},
        {"redirect to another scheme", {.redirect = "file:///etc/passwd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(docs);
        fs::create_directories(docs);
        // The good picture in each round shows that a failed download does not take the others
        // with it.
        pictures = {{"bad.png", c.picture}, {"good.png", {}}};
        update = {{200, R"({"apps": [{"image": "bad.png"}, {"image": "good.png"}]})"}};
        run();
        EXPECT_EQ(images(cache()["apps"]), (Strings{"moreapps_good.png"}));
        EXPECT_EQ(filesUnder(docs), (Strings{"moreapps.txt", "moreapps_good.png"}));
    }
}

TEST_F(MoreAppsLoaderTest, AServerThatNeverAnswersTimesOutWhileFramesGoOn) {
    const std::string before =
        R"({"apps":[],"ads":[{"image":"moreapps_ads_k.png","type":"link"}]})";
    writeCache(before);
    // Five times the 300 ms timeout set below, so the loader gives up long before the reply. Had
    // the reply counted, its empty list would have replaced the cache.
    updateDelayMs = 1500;
    update = {{200, R"({"apps": []})"}};
    auto o = options();
    o.timeoutMs = 300;
    lumeko::MoreAppsLoadServer(http, docs.string(), o).init();
    int frames = 0;
    auto longest = 0ms;
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (http.pending() > 0 && std::chrono::steady_clock::now() < end) {
        // Wall time here, unlike in the large reply test: a thread blocked on the network uses
        // hardly any CPU time, so a CPU clock would miss it.
        const auto t0 = std::chrono::steady_clock::now();
        http.update();
        longest = std::max(longest, std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - t0));
        ++frames;
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(http.pending(), 0);
    // 300 ms at about 5 ms a frame allows for some 60 frames; more than 10 is asked, to leave room
    // for a slow machine.
    EXPECT_GT(frames, 10);
    EXPECT_LT(longest, 100ms);  // a frame never waits for the server
    EXPECT_EQ(cacheText(), before);
}

TEST(MoreAppsNames, PlainFileNames) {
    for (const char* ok : {"a.png", "A_b-9.jpg", "x"})
        EXPECT_TRUE(lumeko::isPlainFileName(ok)) << ok;
    // Kept as std::string with a length, since a C string would end at the zero byte and "a" alone
    // is a good name. The last entry shows that 129 characters are too many.
    for (const std::string& bad :
         std::vector<std::string>{"", ".", "..", ".hidden", "../x", "a/b", "a\\b", "/etc/passwd",
                                  "a b", std::string("a\0b", 3), std::string(129, 'a')}) {
        EXPECT_FALSE(lumeko::isPlainFileName(bad)) << bad;
    }
}

}  // namespace
