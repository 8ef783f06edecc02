#pragma once
// The two save files in the documents folder and the JSON save routines.
//
// "app_settings.json": {"_isKidmode": bool, "_bgMusic": bool}
// "gift.json":         {"smallSticker": [10 counts], "largeSticker": [10 counts]}
//
// Writes are atomic (a temporary file renamed over the old one), so a crash
// or a power cut never leaves a half-written file. A file that cannot be read
// or decoded gives the defaults and a log line; the valid parts of a partly
// valid file are kept.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/system/files.hpp"

namespace lumeko {

inline constexpr const char* kSettingsFile = "app_settings.json";
inline constexpr const char* kGiftFile = "gift.json";
inline constexpr int kStickerCount = 10;
// Larger than any file the app writes: such a file is not read at all.
inline constexpr std::size_t kMaxSaveFileBytes = 1024 * 1024;
// How many broken copies of one file are kept aside.
inline constexpr std::size_t kKeptCopies = 5;

struct Settings {
    bool _isKidmode = false;
    bool _bgMusic = true;
};

struct GiftRecord {
    // Entry j-1 counts the small picture "play/sticker<j>.png", resp. the
    // large one "sticker/p<j>.png".
    std::array<int, kStickerCount> smallSticker{};
    std::array<int, kStickerCount> largeSticker{};
    bool operator==(const GiftRecord&) const = default;
};

// Reads and writes whole JSON files in one folder (the documents folder).
class LocalStore {
  public:
    explicit LocalStore(std::string folder);
    const std::string& folder() const { return folder_; }
    std::string pathOf(const std::string& name) const;

    // Writes the value as JSON, atomically. False when the file cannot be
    // written (or the name would leave the folder); the old file is then left
    // as it was. `hooks` lets a test stop the write just before the rename.
    bool saveLocalData(const nlohmann::json& data, const std::string& name,
                       const lk::AtomicWriteHooks& hooks = {}) const;
    // The decoded file, or nothing when it is missing, unreadable, not a
    // plain file, larger than kMaxSaveFileBytes, nested deeper than
    // lk::kMaxJsonDepth or not JSON (each but a missing file logged).
    std::optional<nlohmann::json> loadLocalData(const std::string& name) const;
    // A plain file of that name (a picture, a save).
    bool exists(const std::string& name) const;
    // Anything of that name, a link or a device included.
    bool present(const std::string& name) const;
    // Moves what stands under the name aside, as "<name>.bad.<n>" with the
    // next number, so that writing the defaults over it does not destroy what
    // may still be recovered by hand; only the newest kKeptCopies copies stay.
    // False (logged) when nothing was there or it could not be moved.
    bool keepAside(const std::string& name) const;
    // The kept copies of a file, oldest first.
    std::vector<std::string> keptCopies(const std::string& name) const;

  private:
    std::string folder_;
};

// The settings a decoded file gives. Nothing (missing or undecodable file):
// the defaults. An existing file: a missing key, or one that is not a
// boolean, counts as off.
Settings settingsFromJson(const std::optional<nlohmann::json>& data);
nlohmann::json settingsToJson(const Settings& s);

// The gift record a decoded file gives, normalised to ten whole, non-negative
// counts per list: a missing list, a missing entry or one that is not a
// number counts 0, entries past the tenth are dropped, fractions are cut.
// `complete` (when given) tells whether the file needed no normalising.
GiftRecord giftFromJson(const nlohmann::json& data, bool* complete = nullptr);
nlohmann::json giftToJson(const GiftRecord& g);

}  // namespace lumeko
