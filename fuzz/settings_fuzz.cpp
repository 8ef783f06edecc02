// "app_settings.json": decode, apply, re-encode, decode again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "framework/save_data.hpp"
#include "fuzz_common.hpp"
#include "platform/system/files.hpp"

using namespace lumeko;

// settingsFromJson takes the optional as decodeJson returns it, so input that does not decode also
// yields settings to write and read back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Settings first = settingsFromJson(lk::decodeJson(text, kSettingsFile));
    const std::string again = lk::encodeJson(settingsToJson(first));
    const auto decoded = lk::decodeJson(again, kSettingsFile);
    // settingsFromJson accepts an empty optional too, so a failed decode would pass unnoticed if
    // it were not caught here.
    fuzz::check(decoded.has_value(), "the settings we wrote do not decode");
    const Settings second = settingsFromJson(decoded);
    fuzz::check(second._isKidmode == first._isKidmode && second._bgMusic == first._bgMusic,
                "the settings changed on the way");
    return 0;
}
