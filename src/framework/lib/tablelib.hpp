#pragma once
// Copies of the content lists that lessons draw from, so the shared lists in
// `global` stay whole.
//
// Copies are by value: a lesson that removes a word from a list inside a
// copied `vocabulary` changes its copy only, never the shared table.
#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace lumeko {

class TableLib {
  public:
    template <class T>
    static std::vector<T> copy(const std::vector<T>& t) {
        return t;
    }
    template <class K, class V>
    static std::map<K, V> copy(const std::map<K, V>& t) {
        return t;
    }
    template <class K, class V>
    static std::unordered_map<K, V> copy(const std::unordered_map<K, V>& t) {
        return t;
    }
    // A loosely typed value (decoded JSON, or any scalar). An array or object
    // is copied. Anything else is refused with a diagnostic: nothing (null)
    // gives an empty table, another value a list holding just that value.
    static nlohmann::json copy(const nlohmann::json& t);

    // The type name the diagnostics use: nil, number, string, boolean, table.
    static const char* typeName(const nlohmann::json& v);
};

// The string utility package: the letters of a word, counted from 1. Words
// are UTF-8; a letter is one code point.
class StringLib {
  public:
    // The i-th letter of the word; empty when there is none.
    static std::string letterAt(const std::string& word, int i);
    static std::size_t length(const std::string& word);
};

}  // namespace lumeko
