// The more-apps server's reply, as the worker decodes it: any bytes give a
// reply that is either refused whole or holds only rows that may be kept.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_common.hpp"
#include "platform/system/files.hpp"
#include "promo/more_apps_cache.hpp"
#include "promo/more_apps_loader.hpp"

using namespace lumeko;

namespace {

void checkRows(const nlohmann::json& rows) {
    fuzz::check(rows.is_array(), "a list that is not a list");
    fuzz::check(rows.size() <= kMoreAppsMaxRows, "more rows than the cap");
    for (const auto& row : rows) {
        fuzz::check(row.is_object(), "a row that is not an object");
        fuzz::check(!rowImage(row).empty(), "a row without a plain picture name");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const MoreAppsReply reply = MoreAppsLoadServer::decodeReply(body);
    checkRows(reply.apps);
    checkRows(reply.ads);
    if (!reply.usable) {
        fuzz::check(reply.apps.empty() && reply.ads.empty(), "rows from a refused reply");
        fuzz::check(!reply.problems.empty(), "a reply refused without a reason");
    }
    // What is kept can be written to the cache and copied without trouble.
    const std::string again =
        lk::encodeJson(nlohmann::json{{"apps", reply.apps}, {"ads", reply.ads}});
    fuzz::check(MoreAppsLoadServer::decodeReply(again).usable, "kept rows that do not decode");
    return 0;
}
