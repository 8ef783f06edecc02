/*
 * Expands text rows with {placeholders} into a flat list of items, each naming something to make.
 * loadContent first turns the JSON tables into named lists of bindings, and loadManifest then
 * reads the rows line by line, handling @ directives itself and passing the rest to expandRow.
 * That function resolves each source to its bindings and fills in every combination, running
 * values through filters. Lookup tables sit in one map shared by the whole process and emptied at
 * each load, so two loads must not run at the same time.
 */
#include "manifest.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace assetgen {

namespace {

using nlohmann::json;

// Text made only of white space gives an empty string. Past that check the second search cannot
// fail, since at least one other character exists.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// Empty pieces are kept: "a||b" gives "a", "" and "b", and an empty string gives one empty piece.
// Callers rely on this when they read element 0 without a check.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

std::string lower(std::string s) {
    // The cast to unsigned char matters because tolower is undefined for negative values, which
    // plain char can hold for non-ASCII bytes.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void addBinding(Sources& src, const std::string& list, Binding b) {
    src.lists[list].push_back(std::move(b));
}

// A table row: a plain name, or the first string of an array ([name, {r,g,b}]),
// or an object's "name".
bool rowName(const json& row, std::string& out) {
    if (row.is_string()) {
        out = row.get<std::string>();
        return true;
    }
    if (row.is_array() && !row.empty() && row[0].is_string()) {
        out = row[0].get<std::string>();
        return true;
    }
    if (row.is_object() && row.contains("name") && row["name"].is_string()) {
        out = row["name"].get<std::string>();
        return true;
    }
    return false;
}

// Adds "r", "g", "b" and "hex" attributes to the binding, so that a row can write {c.hex}. A table
// row without a colour array of at least three entries leaves the binding unchanged.
void colourAttrs(const json& row, Binding& b) {
    const json* rgbv = nullptr;
    if (row.is_array() && row.size() >= 2 && row[1].is_array()) rgbv = &row[1];
    if (row.is_object() && row.contains("rgb") && row["rgb"].is_array()) rgbv = &row["rgb"];
    if (!rgbv || rgbv->size() < 3) return;
    const char* names[] = {"r", "g", "b"};
    // Colours may be written as fractions or as 0 to 255, and a single component above 1 makes all
    // three count as 0 to 255. So [0.5, 0, 1] gives 128, 0, 255, and [1, 1, 1] is read as white.
    bool fractions = true;
    for (int i = 0; i < 3; ++i)
        if ((*rgbv)[i].is_number() && (*rgbv)[i].get<double>() > 1.0) fractions = false;
    // Holds "#", six digits and the terminator. The clamp below keeps each component to two
    // digits, so the text fits.
    char hexText[8];
    int v[3];
    for (int i = 0; i < 3; ++i) {
        double d = (*rgbv)[i].is_number() ? (*rgbv)[i].get<double>() : 0.0;
        v[i] = static_cast<int>(std::lround(fractions ? d * 255.0 : d));
        v[i] = std::clamp(v[i], 0, 255);
        b.attrs[names[i]] = std::to_string(v[i]);
    }
    std::snprintf(hexText, sizeof hexText, "#%02x%02x%02x", v[0], v[1], v[2]);
    b.attrs["hex"] = hexText;
}

// The question table: category -> "learn<N>" -> [caption, voice] (or {text, voice}).
void loadAsk(Sources& src, const json& ask) {
    if (!ask.is_object()) return;
    for (auto& [category, lessons] : ask.items()) {
        if (!lessons.is_object()) continue;
        for (auto& [lesson, entry] : lessons.items()) {
            Binding b;
            if (entry.is_array() && entry.size() >= 2 && entry[0].is_string() &&
                entry[1].is_string()) {
                b.attrs["text"] = entry[0].get<std::string>();
                b.value = entry[1].get<std::string>();
            } else if (entry.is_object() && entry.contains("voice")) {
                b.value = entry.value("voice", "");
                // Takes "text" if present, then "caption", then an empty string.
                b.attrs["text"] = entry.value("text", entry.value("caption", ""));
            } else {
                continue;
            }
            if (b.value.empty()) continue;
            b.attrs["category"] = category;
            b.attrs["lesson"] = lesson;
            // The same binding is filed under three names, so a row can ask for one lesson, a
            // whole category or everything: "ask.animals.learn1", "ask.animals" and "ask".
            addBinding(src, "ask." + category + "." + lesson, b);
            addBinding(src, "ask." + category, b);
            addBinding(src, "ask", b);
        }
    }
}

}  // namespace

// Chooses how to read each table by its shape, not its name; "ask" is the one exception. Broken
// JSON or a document that is not an object throws, while single entries of an unexpected shape are
// passed over. Comments in the JSON are allowed.
Sources loadContent(const std::string& jsonText) {
    Sources src;
    json doc = json::parse(jsonText, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    if (!doc.is_object()) throw std::runtime_error("content file is not a JSON object");
    for (auto& [key, table] : doc.items()) {
        if (key == "ask") {
            loadAsk(src, table);
            continue;
        }
        if (table.is_array()) {
            int group = 0;
            for (const auto& row : table) {
                std::string name;
                // A row that starts with an array is a group of table rows. Groups count from 1,
                // and their names go both into "key.1", "key.2" and so on, and into the full list
                // "key".
                if (row.is_array() && !row.empty() && row[0].is_array()) {
                    // A list of lists (picture groups): keep the group number.
                    ++group;
                    for (const auto& inner : row) {
                        if (!rowName(inner, name)) continue;
                        Binding b{name, {{"group", std::to_string(group)}}};
                        addBinding(src, key + "." + std::to_string(group), b);
                        addBinding(src, key, b);
                    }
                    continue;
                }
                // ["red", "blue"] is a group of plain names, but ["red", [255, 0, 0]] is one named
                // row with a colour. Only a row made entirely of strings passes this test; the
                // colour row goes on to rowName below.
                bool allNames = row.is_array() && !row.empty();
                for (const auto& inner : row) allNames = allNames && inner.is_string();
                if (allNames) {
                    ++group;  // a list of lists of plain names (even of one name)
                    for (const auto& inner : row) {
                        Binding b{inner.get<std::string>(), {{"group", std::to_string(group)}}};
                        addBinding(src, key + "." + std::to_string(group), b);
                        addBinding(src, key, b);
                    }
                    continue;
                }
                if (!rowName(row, name)) continue;
                Binding b{name, {}};
                colourAttrs(row, b);
                addBinding(src, key, b);
            }
        } else if (table.is_object()) {
            // Keyed lists (vocabulary by letter, parts by close-up), or keyed texts
            // (what each voice says), which bind the key with its text.
            for (auto& [sub, list] : table.items()) {
                if (list.is_string()) {
                    // The key becomes the value and the string its "text" attribute, so for a row
                    // using {v} and {v.text} the entry "hello": "Hi there" gives both.
                    addBinding(src, key, {sub, {{"text", list.get<std::string>()}}});
                    continue;
                }
                if (!list.is_array()) continue;
                // Cleared only after a row with a usable name, so "key.first" gets the first
                // usable name of each sub-list even when the list starts with an unusable row.
                bool first = true;
                for (const auto& row : list) {
                    std::string name;
                    if (!rowName(row, name)) continue;
                    Binding b{name, {{"key", sub}}};
                    addBinding(src, key + "." + sub, b);
                    addBinding(src, key, b);
                    if (first) addBinding(src, key + ".first", b);
                    first = false;
                }
            }
        }
    }
    return src;
}

// Adds up the terms joined by '+', in order. A term is a literal list ("red|blue"), a number range
// ("1..5") or the name of a content list, so "0..2+color" gives 0, 1, 2 and then the colours. An
// unknown list name throws, and loadInto turns that into a warning for the row.
std::vector<Binding> Sources::resolve(const std::string& expr) const {
    std::vector<Binding> out;
    for (const auto& term : split(expr, '+')) {
        std::string t = trim(term);
        size_t dots = t.find("..");
        if (t.find('|') != std::string::npos) {
            for (const auto& v : split(t, '|'))
                if (!trim(v).empty()) out.push_back({trim(v), {}});
        } else if (dots != std::string::npos && !t.empty() && std::isdigit(t[0])) {
            int a = std::stoi(t.substr(0, dots)), b = std::stoi(t.substr(dots + 2));
            // Both ends are included: "1..3" gives 1, 2, 3. A range that runs backwards gives
            // nothing.
            for (int i = a; i <= b; ++i) out.push_back({std::to_string(i), {}});
        } else {
            auto it = lists.find(t);
            if (it == lists.end()) throw std::runtime_error("no content list named '" + t + "'");
            out.insert(out.end(), it->second.begin(), it->second.end());
        }
    }
    // A word may be in several tables; each distinct value once, first attributes kept.
    std::vector<Binding> unique;
    std::set<std::string> seen;
    for (auto& b : out)
        if (seen.insert(b.value).second) unique.push_back(b);
    return unique;
}

// The fallback applies only to a missing key; a key with an empty value returns that empty value.
std::string Params::get(const std::string& key, const std::string& fallback) const {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

// Text that does not start with a number, or a number too large for a float, gives the fallback.
// Text after a number is ignored, so "12px" reads as 12.
float Params::num(const std::string& key, float fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    try {
        return std::stof(it->second);
    } catch (...) {
        return fallback;
    }
}

// Rounds to the nearest whole number, so "2.6" gives 3. The value passes through a float, which
// holds whole numbers exactly only up to 16777216.
int Params::integer(const std::string& key, int fallback) const {
    return static_cast<int>(std::lround(num(key, static_cast<float>(fallback))));
}

// "64x32" gives 64 by 32, and "64" gives 64 by 64. If either part cannot be read, as in "64x", the
// whole fallback is returned, not a half-read size.
std::pair<int, int> Params::size(const std::string& key, std::pair<int, int> fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    size_t x = it->second.find('x');
    try {
        if (x == std::string::npos) {
            int v = std::stoi(it->second);
            return {v, v};
        }
        return {std::stoi(it->second.substr(0, x)), std::stoi(it->second.substr(x + 1))};
    } catch (...) {
        return fallback;
    }
}

// Covers what decides the output, for the build's cache and for spotting repeated rows. The
// description is left out, so rewording it does not remake the file.
std::string Item::signature() const {
    std::string s = path + "\x1f" + recipe;
    for (const auto& [k, v] : params.values) s += "\x1f" + k + "=" + v;
    return s;
}

namespace {
// Lookup tables declared with @table, used by the "table:<name>" filter.
std::map<std::string, std::map<std::string, std::string>>& lookupTables() {
    // Created on first use and shared without a lock. Even the "table" filter can write to it,
    // because looking up an unknown table name adds an empty one.
    static std::map<std::string, std::map<std::string, std::string>> t;
    return t;
}
}  // namespace

void setLookup(const std::string& table, const std::string& key, const std::string& value) {
    lookupTables()[table][key] = value;
}

// Applies one filter and returns the new text. An unknown name, or "table" or "sub" with the wrong
// number of parts, throws, so a typing mistake shows up as a warning and not as odd output.
std::string applyFilter(const std::string& value, const std::string& filter) {
    // "sub:is:are" splits into "sub", "is" and "are", so the words in a filter cannot contain ':'
    // themselves.
    std::vector<std::string> parts = split(filter, ':');
    const std::string& f = parts[0];
    std::string v = value;
    if (f == "upper") {
        for (auto& c : v) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else if (f == "lower") {
        v = lower(v);
    } else if (f == "cap") {
        if (!v.empty()) v[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])));
    } else if (f == "words") {
        for (auto& c : v)
            if (c == '_' || c == '-') c = ' ';
    } else if (f == "table" && parts.size() == 2) {
        // A word missing from the table stays as it is.
        auto& t = lookupTables()[parts[1]];
        auto it = t.find(v);
        if (it != t.end()) v = it->second;
    } else if (f == "sub" && parts.size() == 3) {
        // Whole words only: "is" -> "are" must not touch "this".
        std::string out, word;
        auto flush = [&] {
            // The collected word is compared as a whole: with "sub:is:are", "this is" becomes
            // "this are". Only letters and digits build words, so "is_big" becomes "are_big".
            out += word == parts[1] ? parts[2] : word;
            word.clear();
        };
        for (char c : v) {
            if (std::isalnum(static_cast<unsigned char>(c))) {
                word += c;
            } else {
                flush();
                out += c;
            }
        }
        // Handles a word that runs to the end of the text.
        flush();
        v = out;
    } else {
        throw std::runtime_error("unknown filter '" + filter + "'");
    }
    return v;
}

namespace {

// The parsed inside of one {...}. It either binds a name, with source filled, or uses one, with
// attr and filters filled; parsePlaceholder does not set both.
struct Placeholder {
    std::string name, attr, source;
    std::vector<std::string> filters;
};

Placeholder parsePlaceholder(const std::string& body) {
    Placeholder p;
    std::vector<std::string> bar = split(body, '|');
    std::string head = bar[0];
    // "name:source" binds; the source itself may hold '|' lists, so a binding
    // takes the whole remainder as its source.
    size_t colon = body.find(':');
    // The colon must come before the first '|' to mean a binding. "c:red|blue" binds c to a list,
    // while "w|sub:is:are" uses w with a filter. With no '|' at all, find returns the largest
    // possible position, so the test still holds.
    if (colon != std::string::npos && colon < body.find('|')) {
        p.name = head.substr(0, colon);
        p.source = body.substr(colon + 1);
        return p;
    }
    size_t dot = head.find('.');
    // "c.hex|upper" gives the name "c", the attribute "hex" and one filter, "upper".
    p.name = dot == std::string::npos ? head : head.substr(0, dot);
    if (dot != std::string::npos) p.attr = head.substr(dot + 1);
    for (size_t i = 1; i < bar.size(); ++i) p.filters.push_back(bar[i]);
    return p;
}

// Calls fn for each {...} in text; fn returns the replacement.
std::string mapPlaceholders(const std::string& text,
                            const std::function<std::string(const std::string&)>& fn) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '{') {
            // The first '}' ends the placeholder, so placeholders cannot be nested.
            size_t j = text.find('}', i);
            if (j == std::string::npos) throw std::runtime_error("unclosed '{' in: " + text);
            // The replacement is added as it is and not scanned again, so braces inside a value
            // are not expanded.
            out += fn(text.substr(i + 1, j - i - 1));
            i = j + 1;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Splits a row into whitespace-separated tokens, keeping "quoted values" whole,
// and the description after a lone '|'.
void tokenize(const std::string& line, std::vector<std::string>& tokens, std::string& desc) {
    std::string cur;
    // "any" records that a token has begun, even when it is empty, so that "" in quotes still
    // counts as a token while several blanks in a row add none.
    bool quoted = false, any = false;
    int depth = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // Quotes may open in the middle of a token: say="ice cream" becomes the single token
        // say=ice cream. Inside braces they are ordinary characters.
        if (c == '"' && depth == 0) {
            quoted = !quoted;
            any = true;
            continue;
        }
        // While the depth is above zero, blanks and '|' belong to the placeholder, so {c:red |
        // blue} stays one token.
        if (!quoted && c == '{') ++depth;
        if (!quoted && c == '}') --depth;
        if (!quoted && depth == 0 && (c == ' ' || c == '\t')) {
            if (any) tokens.push_back(cur);
            cur.clear();
            any = false;
            continue;
        }
        // Only a '|' at the start of a token begins the description; in src=a.ttf|b.ttf it is part
        // of the value.
        if (!quoted && depth == 0 && c == '|' && !any) {
            desc = trim(line.substr(i + 1));
            return;
        }
        cur += c;
        any = true;
    }
    if (quoted) throw std::runtime_error("unclosed quote");
    if (any) tokens.push_back(cur);
}

}  // namespace

// Makes one item for each combination of the row's bound values. Any problem throws before a
// result is returned, so a faulty row adds no items at all instead of a part of them.
std::vector<Item> expandRow(const std::string& line, const Sources& sources,
                            const std::string& origin) {
    std::vector<std::string> tokens;
    std::string desc;
    tokenize(line, tokens, desc);
    if (tokens.size() < 2) throw std::runtime_error("a row needs a path and a recipe");

    // Bindings in order of first appearance anywhere in the row.
    std::vector<std::pair<std::string, std::vector<Binding>>> binds;
    // This first pass only gathers bindings and throws the replaced text away. It has to cover the
    // whole row before any substitution, so that the path can use a name that is bound further
    // along.
    auto collect = [&](const std::string& text) {
        mapPlaceholders(text, [&](const std::string& body) {
            Placeholder p = parsePlaceholder(body);
            if (!p.source.empty()) {
                for (auto& b : binds)
                    if (b.first == p.name) throw std::runtime_error("'" + p.name + "' bound twice");
                binds.push_back({p.name, sources.resolve(p.source)});
            }
            return std::string();
        });
    };
    for (const auto& t : tokens) collect(t);
    collect(desc);

    std::vector<Item> out;
    // One position per binding. A row without bindings leaves this empty, and the loop below then
    // runs once and gives a single item.
    std::vector<size_t> idx(binds.size(), 0);
    for (const auto& b : binds)
        if (b.second.empty()) return out;  // an empty table expands to nothing

    for (;;) {
        auto subst = [&](const std::string& text) {
            return mapPlaceholders(text, [&](const std::string& body) {
                Placeholder p = parsePlaceholder(body);
                for (size_t k = 0; k < binds.size(); ++k) {
                    if (binds[k].first != p.name) continue;
                    const Binding& b = binds[k].second[idx[k]];
                    std::string v = b.value;
                    if (!p.attr.empty()) {
                        auto it = b.attrs.find(p.attr);
                        if (it == b.attrs.end())
                            throw std::runtime_error("'" + p.name + "' has no '" + p.attr + "'");
                        v = it->second;
                    }
                    // Filters run from left to right, each on the result of the one before.
                    for (const auto& f : p.filters) v = applyFilter(v, f);
                    return v;
                }
                throw std::runtime_error("'" + p.name + "' is not bound in this row");
            });
        };
        Item item;
        item.path = subst(tokens[0]);
        item.recipe = subst(tokens[1]);
        for (size_t t = 2; t < tokens.size(); ++t) {
            // The token is split at its first '=' before substitution, so a value may contain
            // further '=' signs. The key is used as written; placeholders are filled in only after
            // the sign.
            size_t eq = tokens[t].find('=');
            if (eq == std::string::npos)
                throw std::runtime_error("expected key=value: " + tokens[t]);
            item.params.values[tokens[t].substr(0, eq)] = subst(tokens[t].substr(eq + 1));
        }
        item.description = subst(desc);
        item.origin = origin;
        out.push_back(std::move(item));

        // Counts like an odometer with the first binding moving fastest. With 2 and 3 values the
        // positions run (0,0), (1,0), (0,1), (1,1), (0,2), (1,2); then every position has wrapped,
        // k reaches 2 and the loop ends after six items.
        size_t k = 0;
        while (k < idx.size()) {
            if (++idx[k] < binds[k].second.size()) break;
            idx[k] = 0;
            ++k;
        }
        if (k == idx.size()) break;
    }
    return out;
}

namespace {

// Reads one manifest file into m and calls itself for includes. The seen paths and first
// signatures are shared by all levels, so a repeated path is noticed across files too. An error on
// a line becomes a warning naming the file and line, and reading goes on.
void loadInto(const std::filesystem::path& file, const Sources& sources, Manifest& m,
              std::set<std::string>& seen, std::map<std::string, std::string>& firstSig,
              int depth) {
    // Stops a file that includes itself, directly or through others. The main file is depth 0. The
    // exception is caught at the line holding the last @include, so the load still finishes.
    if (depth > 8) throw std::runtime_error("includes nested too deep at " + file.string());
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::string origin = file.filename().string() + ":" + std::to_string(lineNo);
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        try {
            if (t[0] == '@') {
                std::vector<std::string> tok;
                std::string desc;
                tokenize(t, tok, desc);
                if (tok[0] == "@include" && tok.size() == 2) {
                    // The path is taken from the folder of the including file. The included rows
                    // are added at this point, ahead of the rows that follow.
                    loadInto(file.parent_path() / tok[1], sources, m, seen, firstSig, depth + 1);
                } else if (tok[0] == "@table" && tok.size() == 4) {
                    // Filters run while rows are being expanded, so an entry works only for rows
                    // that come after it.
                    setLookup(tok[1], tok[2], tok[3]);
                } else if (tok[0] == "@say" && tok.size() == 3) {
                    // Respellings are kept in the manifest and not applied during loading, so
                    // their place among the rows does not matter. A later entry for the same word
                    // replaces the earlier one.
                    m.respell[tok[1]] = tok[2];
                } else if (tok[0] == "@draw" && tok.size() >= 3) {
                    std::string v;
                    // The tokens are joined again with single spaces, so runs of blanks outside
                    // quotes shrink to one.
                    for (size_t i = 2; i < tok.size(); ++i) v += (i > 2 ? " " : "") + tok[i];
                    m.drawings[tok[1]] = v;
                } else {
                    throw std::runtime_error("unknown directive");
                }
                continue;
            }
            for (auto& item : expandRow(t, sources, origin)) {
                // The first row to claim a path keeps it. An exact repeat is dropped silently; a
                // warning appears only when the recipe or a parameter differs.
                if (!seen.insert(item.path).second) {
                    if (firstSig[item.path] != item.signature())
                        m.warnings.push_back(
                            origin + ": " + item.path +
                            " is already made by an earlier row; this one is ignored");
                    continue;
                }
                // The signature must be taken before the next line moves the item away.
                firstSig[item.path] = item.signature();
                m.items.push_back(std::move(item));
            }
        } catch (const std::exception& e) {
            // A row whose table is missing is skipped with a note, so the pack
            // still builds before every content table exists.
            m.warnings.push_back(origin + ": " + e.what());
        }
    }
}

}  // namespace

Manifest loadManifest(const std::string& file, const Sources& sources) {
    // Removes entries of an earlier load, which would otherwise still change words in this one.
    lookupTables().clear();
    Manifest m;
    std::set<std::string> seen;
    std::map<std::string, std::string> firstSig;
    loadInto(file, sources, m, seen, firstSig, 0);
    return m;
}

}  // namespace assetgen
