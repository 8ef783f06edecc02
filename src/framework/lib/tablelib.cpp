/*
 * Copies loosely typed JSON values into tables, and counts or picks the letters of UTF-8 words.
 * The JSON copy logs and wraps whatever is not an array or object, so a caller gets a table back
 * for any input. The two letter functions step through the bytes by one shared rule, so an index
 * from 1 to length() names a letter and any other gives an empty string.
 */
#include "framework/lib/tablelib.hpp"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/system/log.hpp"

namespace lumeko {

const char* TableLib::typeName(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null:
        case nlohmann::json::value_t::discarded:
            return "nil";
        case nlohmann::json::value_t::boolean:
            return "boolean";
        case nlohmann::json::value_t::string:
            return "string";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return "number";
        case nlohmann::json::value_t::array:
        case nlohmann::json::value_t::object:
            return "table";
        case nlohmann::json::value_t::binary:
            return "userdata";
    }
    return "nil";
}

nlohmann::json TableLib::copy(const nlohmann::json& t) {
    if (t.is_array() || t.is_object()) return t;
    const bool isNil = t.is_null() || t.is_discarded();
    if (isNil) lk::Log::debug("table.copy(table) : Arguent #1 is nil.");
    lk::Log::debug(std::string("table.copy(table) : Argument #1 is of type ") + typeName(t) +
                   " instead of table.");
    if (isNil) return nlohmann::json::array();
    return nlohmann::json::array({t});
}

namespace {

// Length in bytes of the UTF-8 sequence that starts with c (1 for a stray byte).
std::size_t seqLength(unsigned char c) {
    if (c >= 0xF0 && c <= 0xF7) return 4;
    // Bytes 0xF8 to 0xFF pass this test too but start no valid sequence, so they count as one-byte
    // letters.
    if (c >= 0xE0) return c <= 0xEF ? 3 : 1;
    if (c >= 0xC0) return 2;
    return 1;
}

}  // namespace

std::string StringLib::letterAt(const std::string& word, int i) {
    if (i < 1) return {};
    std::size_t pos = 0;
    for (int n = 1; pos < word.size(); ++n) {
        // Cut to the bytes that are left, so a broken last letter does not step past the end: a
        // final 0xE2 asks for 3 bytes and gets 1.
        const std::size_t len = std::min(seqLength((unsigned char)word[pos]), word.size() - pos);
        if (n == i) return word.substr(pos, len);
        pos += len;
    }
    return {};
}

std::size_t StringLib::length(const std::string& word) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < word.size(); ++n)
        pos += std::min(seqLength((unsigned char)word[pos]), word.size() - pos);
    return n;
}

}  // namespace lumeko
