// The more-apps server's picture downloads: the header check that decides
// whether downloaded bytes may be kept and shown. Any bytes: no crash, no
// read past the end; a picture claimed to be within the size is one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_common.hpp"
#include "promo/more_apps_loader.hpp"

using namespace lumeko;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    // Exactly the bytes, in their own buffer, so a read past them is seen.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const bool small = MoreAppsLoadServer::looksLikePicture(bytes, 64);
    const bool large = MoreAppsLoadServer::looksLikePicture(bytes, 2048);
    fuzz::check(!small || large, "a picture within 64 pixels is not within 2048");
    return 0;
}
