// The controller preset files: decode (with the layer's fallbacks), apply,
// re-encode in the file's format, decode again: the same devices with the
// same bindings.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "controls/preset_controls.hpp"
#include "fuzz_common.hpp"
#include "platform/system/files.hpp"

using namespace lumeko;

namespace {

// Turns a table back into the shape of a preset file. Several names can lead to one record, so
// done remembers the records by pointer and each is written once, with its other names in
// "aliases".
nlohmann::json encode(const PresetTable& table) {
    nlohmann::json out = nlohmann::json::object();
    std::vector<const PresetRecord*> done;
    for (const auto& [name, rec] : table) {
        if (std::find(done.begin(), done.end(), rec.get()) != done.end()) continue;
        // A record is stored under its own device name, not under an alias.
        std::string primary;
        // With a record "Pad" that has the alias "Gamepad", the walk may meet "Gamepad" first and
        // keep it for the time being; "Pad", which is not among the aliases, then replaces it. The
        // alias stays only if no such name exists.
        for (const auto& [n, r] : table) {
            if (r != rec) continue;
            if (primary.empty()) primary = n;
            if (std::find(rec->aliases.begin(), rec->aliases.end(), n) == rec->aliases.end()) {
                primary = n;
                break;
            }
        }
        nlohmann::json j = nlohmann::json::object();
        for (const auto& [action, input] : rec->keys) j[action] = input;
        j["aliases"] = rec->aliases;
        out[primary] = j;
        done.push_back(rec.get());
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const PresetTable first = PresetControls::loadPresets(text, "control/fuzz.json");
    fuzz::check(first.count("Remote") && first.count("Keyboard"),
                "the table lacks the remote or the keyboard");
    for (const auto& [name, rec] : first) {
        fuzz::check(rec != nullptr, "a device without a record");
        for (const auto& [action, input] : rec->keys)
            fuzz::check(!input.empty(), "an action bound to nothing");
    }
    // parsePresets and not loadPresets: text that cannot be read throws here, where loadPresets
    // would hide it behind the built-in presets.
    const PresetTable second = PresetControls::parsePresets(lk::encodeJson(encode(first)));
    fuzz::check(second.size() == first.size(), "devices lost or added on the way");
    // The sizes are equal already, so finding each first name in second proves that both hold the
    // same names.
    for (const auto& [name, rec] : first) {
        auto it = second.find(name);
        fuzz::check(it != second.end(), "a device lost on the way");
        fuzz::check(it->second->keys == rec->keys, "a device's bindings changed on the way");
    }
    return 0;
}
