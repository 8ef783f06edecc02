// "gift.json": decode, apply, re-encode, decode again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "framework/save_data.hpp"
#include "fuzz_common.hpp"
#include "platform/system/files.hpp"

using namespace lumeko;

// Takes one input through decode, apply, encode, decode and apply. Bytes that do not decode stand
// for a null document, so giftFromJson is also tried with nothing to read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto decoded = lk::decodeJson(text, kGiftFile);
    const GiftRecord first = giftFromJson(decoded ? *decoded : nlohmann::json());
    for (int i = 0; i < kStickerCount; ++i)
        fuzz::check(
            first.smallSticker[std::size_t(i)] >= 0 && first.largeSticker[std::size_t(i)] >= 0,
            "a negative sticker count");
    const std::string again = lk::encodeJson(giftToJson(first));
    const auto redecoded = lk::decodeJson(again, kGiftFile);
    // Has to come before the dereference of redecoded below, which needs a value.
    fuzz::check(redecoded.has_value(), "the gift record we wrote does not decode");
    bool complete = false;
    // complete starts false, so the next check passes only if giftFromJson sets it: what
    // giftToJson wrote must be accepted as it stands.
    const GiftRecord second = giftFromJson(*redecoded, &complete);
    fuzz::check(complete, "the gift record we wrote needed normalising");
    fuzz::check(second == first, "the gift record changed on the way");
    return 0;
}
