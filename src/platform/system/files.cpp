/*
 * Reads assets and reads, writes and deletes documents by relative name, and turns JSON into text
 * and back. Each name must pass isSafeName before it is joined to its root; a refused one becomes
 * an empty path, which the callers treat as failure. writeDocument makes the folder and then hands
 * over to writeFileAtomic, which fills a temporary file and renames it over the target, so readers
 * find the old content or the new. Failed file work comes back as false or an empty optional.
 */
#include "platform/system/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/system/log.hpp"

namespace lk {
namespace fs = std::filesystem;

namespace {

std::string join(const std::string& root, const std::string& name) {
    if (root.empty()) return name;
    return root.back() == '/' ? root + name : root + "/" + name;
}

// write() may take only part of the data: if 6 of 10 bytes go, p moves on by 6 and left is 4. A
// signal before any byte was written (EINTR) is simply tried again.
bool writeAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

// A rename changes the folder, so the folder is synced for the new name to survive a power cut.
// Failure is not reported: the file is already in place.
void syncDir(const std::string& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

Files::Files(std::string assetRoot, std::string documentsDir)
    : assetRoot_(std::move(assetRoot)), documentsDir_(std::move(documentsDir)) {}

bool Files::isSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // Only whole parts count: "a..b/c" passes, "a/../b" does not.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string Files::assetPath(const std::string& name) const {
    if (!isSafeName(name)) {
        Log::error("refused asset name \"" + name + "\"");
        return "";
    }
    return join(assetRoot_, name);
}

std::string Files::documentPath(const std::string& name) const {
    if (!isSafeName(name)) {
        Log::error("refused document name \"" + name + "\"");
        return "";
    }
    return join(documentsDir_, name);
}

std::optional<std::string> Files::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file sets the fail bit on ss, not on in, so it gives an empty string rather than
    // nullopt.
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(ss).str();
}

std::optional<std::string> Files::readAsset(const std::string& name) const {
    std::string path = assetPath(name);
    if (path.empty()) return std::nullopt;
    auto data = readFile(path);
    if (!data) Log::error("cannot read asset \"" + name + "\"");
    return data;
}

bool Files::assetExists(const std::string& name) const {
    std::string path = assetPath(name);
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

std::optional<std::string> Files::readDocument(const std::string& name) const {
    std::string path = documentPath(name);
    if (path.empty()) return std::nullopt;
    return readFile(path);
}

bool Files::documentExists(const std::string& name) const {
    std::string path = documentPath(name);
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool Files::writeDocument(const std::string& name, std::string_view data,
                          const AtomicWriteHooks& hooks) {
    std::string path = documentPath(name);
    if (path.empty()) return false;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !makeDirs(parent.string())) {
        Log::error("cannot make the documents folder " + parent.string());
        return false;
    }
    if (!writeFileAtomic(path, data, hooks)) return false;
    Log::event("save", {{"file", name}});
    return true;
}

bool Files::removeDocument(const std::string& name) {
    std::string path = documentPath(name);
    std::error_code ec;
    return !path.empty() && fs::remove(path, ec);
}

bool Files::makeDirs(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // create_directories returns false for a folder that already exists, so its result is ignored
    // and the folder itself is checked.
    return fs::is_directory(dir, ec);
}

// The data is synced before the rename, or a power cut could leave the target's name on an
// incomplete file. Until the rename the target is untouched, so a failure keeps the old content.
// Writes of one target must not overlap, as each clears that target's temporary files.
bool Files::writeFileAtomic(const std::string& path, std::string_view data,
                            const AtomicWriteHooks& hooks) {
    fs::path target(path);
    std::string dir = target.parent_path().string();
    const std::string tmpPrefix = "." + target.filename().string() + ".tmp.";
    // The temporary file shares the target's folder because rename() cannot cross file systems;
    // saves/a.json gives saves/.a.json.tmp.XXXXXX, whose X's mkstemp fills in.
    std::string tmpl = (dir.empty() ? std::string(".") : dir) + "/" + tmpPrefix + "XXXXXX";
    // A write cut short by a crash or a power cut leaves its temporary file;
    // clear those of this file first, so they do not pile up save after save.
    std::error_code scanEc;
    for (fs::directory_iterator it(dir.empty() ? fs::path(".") : fs::path(dir), scanEc), end;
         !scanEc && it != end; it.increment(scanEc)) {
        const std::string leftover = it->path().filename().string();
        if (leftover.size() == tmpPrefix.size() + 6 && leftover.starts_with(tmpPrefix)) {
            std::error_code rmEc;
            fs::remove(it->path(), rmEc);
        }
    }
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        Log::error("cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    std::string tmp(name.data());
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    // mkstemp makes the file private; saved files are ordinary user files.
    ::fchmod(fd, 0644);
    // close() stands first so that it runs even after a failed write; its own error counts too.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        Log::error("cannot write " + path + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // The hook sees the finished temporary file while the target still has its old content.
    if (hooks.beforeRename) hooks.beforeRename(tmp);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::error("cannot replace " + path + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    syncDir(dir);
    return true;
}

// Brackets are counted by depth only, not matched by kind; the parser does that. With maxDepth 2,
// "[[1]]" gives false and "[[[1]]]" gives true at the third bracket.
bool jsonNestsDeeperThan(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;  // the escaped character cannot end the string
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

std::optional<nlohmann::json> decodeJson(std::string_view text, std::string_view what,
                                         int maxDepth) {
    if (jsonNestsDeeperThan(text, maxDepth)) {
        Log::error("cannot decode " + std::string(what) + ": nested deeper than " +
                   std::to_string(maxDepth) + " levels");
        return std::nullopt;
    }
    // The false turns exceptions off, so a syntax error gives a discarded value. The text null is
    // valid and comes back as a JSON null, not as nullopt.
    auto value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) {
        Log::error("cannot decode " + std::string(what) + ": not valid JSON");
        return std::nullopt;
    }
    return value;
}

std::string encodeJson(const nlohmann::json& value, bool pretty) {
    // Replace invalid UTF-8 rather than throw: a bad string must not lose a save.
    return value.dump(pretty ? 2 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace lk
