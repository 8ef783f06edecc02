#pragma once
// The random draws and the content lists that lessons of several
// categories make.
#include <exception>
#include <string>
#include <vector>

#include "framework/func.hpp"
#include "framework/global.hpp"
#include "platform/system/log.hpp"

namespace lumeko::lessons::common {

// An entry drawn with equal chance. From an empty list (a content table
// that could not be read) an empty entry, with a log line: the lesson then
// shows its placeholders instead of reading past the list.
template <class T>
const T& pick(Random& rnd, const std::vector<T>& v) {
    if (v.empty()) {
        static const T none{};
        lk::Log::error("A lesson drew from an empty list");
        return none;
    }
    return v[std::size_t(rnd.range(0, int(v.size()) - 1))];
}

// An entry drawn with equal chance and taken out of the list (from an empty
// list, as pick()).
template <class T>
T takeOne(Random& rnd, std::vector<T>& v) {
    if (v.empty()) return pick(rnd, v);
    const std::size_t i = std::size_t(rnd.range(0, int(v.size()) - 1));
    T out = v[i];
    v.erase(v.begin() + long(i));
    return out;
}

// The letters of the alphabet that are not vowels, in alphabet order.
inline std::vector<std::string> consonants(const Global& g) {
    std::vector<std::string> out;
    for (const auto& l : g.letter)
        if (!Func::isVowel(l)) out.push_back(l);
    return out;
}

// The numbers 0 to 10 of the content table, then 11 to 20, as whole numbers.
inline std::vector<int> numberValues(const Global& g) {
    std::vector<int> out;
    for (const std::string& t : g.number) {
        try {
            out.push_back(std::stoi(t));
        } catch (const std::exception&) {
            // A row that is not a number cannot name a picture or a voice.
        }
    }
    for (int v = 11; v <= 20; ++v) out.push_back(v);
    return out;
}

// The same numbers as the texts that name their pictures and voices.
inline std::vector<std::string> numberNames(const Global& g) {
    std::vector<std::string> out;
    for (int v : numberValues(g)) out.push_back(std::to_string(v));
    return out;
}

}  // namespace lumeko::lessons::common
