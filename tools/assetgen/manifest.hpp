// The asset manifest: one row per file (or pattern of files) of the pack.
//
//   <path> <recipe> [key=value ...] [| what it shows or says]
//
// A path or value may hold placeholders. {w:vocabulary} binds w to every word of a
// content table (or a range 1..45, a list a|b|c, a union fruit+animal); {w} and
// {w.attr} use the binding and {w|cap}, {w|upper}, {w|words}, {w|sub:is:are} filter
// it. A row with several bindings expands to every combination. "sound:<name>"
// stands for both encodings of a voice or effect (audio/common/<name>.mp3 and
// audio/winphone/<name>.ogg). Lines starting with '@' are directives:
//   @include <file>            rows from another file (relative to the manifest)
//   @say <word> "<spoken>"     respelling used wherever a voice says the word
//   @draw <word> <U+XXXX...>   the drawing used for a word picture (alternatives
//                              for the variant pictures separated by commas)
//   @table <name> <key> "<value>"  a lookup used by the filter {w|table:<name>}
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace assetgen {

struct Binding {
    std::string value;
    std::map<std::string, std::string> attrs;
};

// Named lists a row can expand over, filled from the content file.
struct Sources {
    std::map<std::string, std::vector<Binding>> lists;
    // Returns the expanded list or throws with a readable message.
    std::vector<Binding> resolve(const std::string& expr) const;
};

// Reads the content tables into sources; missing tables are simply absent.
Sources loadContent(const std::string& jsonText);

struct Params {
    std::map<std::string, std::string> values;
    std::string get(const std::string& key, const std::string& fallback = "") const;
    float num(const std::string& key, float fallback) const;
    int integer(const std::string& key, int fallback) const;
    bool has(const std::string& key) const { return values.count(key) > 0; }
    // "WxH" sizes, e.g. size=200x200.
    std::pair<int, int> size(const std::string& key, std::pair<int, int> fallback) const;
};

struct Item {
    std::string path;    // pack path, or "sound:<name>"
    std::string recipe;  // picture or sound recipe name
    Params params;
    std::string description;
    std::string origin;  // "manifest:<line>" for messages
    // The row's own text after expansion, used to tell when a file must be made again.
    std::string signature() const;
};

struct Manifest {
    std::vector<Item> items;
    std::map<std::string, std::string> respell;
    std::map<std::string, std::string> drawings;
    std::vector<std::string> warnings;
};

// Parses and expands the manifest file; rows with a path seen before are
// dropped (the first row wins, so specific rows may precede patterns).
Manifest loadManifest(const std::string& file, const Sources& sources);

// Exposed for tests of the pattern language.
std::vector<Item> expandRow(const std::string& line, const Sources& sources,
                            const std::string& origin);
std::string applyFilter(const std::string& value, const std::string& filter);
void setLookup(const std::string& table, const std::string& key, const std::string& value);

}  // namespace assetgen
