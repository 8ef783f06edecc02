#pragma once
// Files: read-only assets, whole files in the documents folder, JSON helpers.
//
// Names given to Files are relative to their root and may not climb out of it
// (no absolute paths, no ".." parts): a name that does is refused and logged.
// Writes are atomic: the data goes to a temporary file in the same folder, is
// flushed to disk, and only then renamed over the old file, so a crash or a
// power cut leaves either the old file or the new one, never half of one.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace lk {

// Test seam for atomic writes: called after the temporary file is complete
// and synced, just before the rename. Throwing from it simulates a crash at
// that moment.
struct AtomicWriteHooks {
    std::function<void(const std::string& tempPath)> beforeRename = {};
};

class Files {
  public:
    Files(std::string assetRoot, std::string documentsDir);

    const std::string& assetRoot() const { return assetRoot_; }
    const std::string& documentsDir() const { return documentsDir_; }

    // Assets (read-only), relative to the asset root.
    std::optional<std::string> readAsset(const std::string& name) const;
    bool assetExists(const std::string& name) const;
    std::string assetPath(const std::string& name) const;  // "" when refused

    // Whole files in the documents folder. A successful write logs a "save"
    // event with the file name.
    std::optional<std::string> readDocument(const std::string& name) const;
    bool writeDocument(const std::string& name, std::string_view data,
                       const AtomicWriteHooks& hooks = {});
    bool documentExists(const std::string& name) const;
    bool removeDocument(const std::string& name);
    std::string documentPath(const std::string& name) const;  // "" when refused

    // A relative name that stays inside its root.
    static bool isSafeName(std::string_view name);

    static std::optional<std::string> readFile(const std::string& path);
    static bool writeFileAtomic(const std::string& path, std::string_view data,
                                const AtomicWriteHooks& hooks = {});
    // Creates the folder and its parents; true when it exists afterwards.
    static bool makeDirs(const std::string& dir);

  private:
    std::string assetRoot_, documentsDir_;
};

// How deeply outside JSON may nest. The files and replies the app reads need
// a few levels; copying, comparing or writing a value recurses once a level,
// so a deeper one could overflow the stack and is refused before it is built.
inline constexpr int kMaxJsonDepth = 16;

// Whether the JSON text opens more than maxDepth arrays or objects inside
// one another (brackets within strings do not count). A scan of the text,
// nothing is built, so it is safe on any input.
bool jsonNestsDeeperThan(std::string_view text, int maxDepth);

// JSON text -> value; nullopt (and a log line naming `what`) on bad input,
// including text nested deeper than maxDepth.
std::optional<nlohmann::json> decodeJson(std::string_view text, std::string_view what = "json",
                                         int maxDepth = kMaxJsonDepth);
// Value -> JSON text (compact unless pretty).
std::string encodeJson(const nlohmann::json& value, bool pretty = false);

}  // namespace lk
