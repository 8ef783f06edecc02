// "moreapps.txt": read from the documents folder, apply, write back, read
// again: the same rows, and never an `image` that is not a plain file name.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/save_data.hpp"
#include "fuzz_common.hpp"
#include "platform/system/files.hpp"
#include "promo/more_apps_cache.hpp"

using namespace lumeko;

namespace {

// The process id in the name gives parallel fuzz processes a folder each, so that one does not
// overwrite another's cache file between its write and its read.
const std::string& folder() {
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() /
                 ("lumeko-fuzz-moreapps-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

// A row may come without an image, but one that has the key must get a non-empty name out of
// rowImage.
void checkRows(const nlohmann::json& rows) {
    fuzz::check(rows.is_array(), "a list that is not a list");
    for (const auto& row : rows) {
        fuzz::check(row.is_object(), "a row that is not an object");
        if (row.contains("image"))
            fuzz::check(!rowImage(row).empty(), "an image that is not a plain file name");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const LocalStore store(folder());
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The raw bytes go to the cache's own path, so the reader meets them as the contents of a
    // file.
    fuzz::check(lk::Files::writeFileAtomic(store.pathOf(kMoreAppsCache), text),
                "cannot write the fuzz input");
    const MoreAppsCache first = readMoreAppsCache(store);
    checkRows(first.apps);
    checkRows(first.ads);
    (void)hasAppAdvert(first);
    fuzz::check(saveMoreAppsCache(store, first), "cannot write the cache back");
    const MoreAppsCache second = readMoreAppsCache(store);
    // The measure is what the first read kept, not the input: rows may differ from the raw bytes,
    // but a second trip must not change them again.
    fuzz::check(second.apps == first.apps && second.ads == first.ads,
                "the cache changed on the way");
    return 0;
}
