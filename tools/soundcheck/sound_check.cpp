/*
 * Turns a log's events into a list of plays and judges those plays by four rules. The first pass
 * of check() follows each channel from a sound's start to its end and notes the times of inputs,
 * captions and scene changes. The cut, overlap, crossing and silence passes then read these lists
 * without changing them, and their findings are sorted by time at the end. Events are taken in the
 * order given and expected in time order, since scene lookup and the pairing of voices rely on it.
 */
#include "sound_check.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

namespace lumeko::soundcheck {
namespace {

// The folder is removed before the dot is looked for, so a dot in a folder name cannot shorten the
// result: "audio/common/ting.mp3" gives "ting".
std::string baseName(const std::string& file) {
    const auto slash = file.find_last_of('/');
    std::string b = slash == std::string::npos ? file : file.substr(slash + 1);
    const auto dot = b.find_last_of('.');
    return dot == std::string::npos ? b : b.substr(0, dot);
}

std::string ms(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", t);
    return buf;
}

std::string describe(const Play& p) {
    return "ch " + std::to_string(p.ch) + " " + p.file + " (" + ms(p.start) + ".." +
           (p.end < 0 ? std::string("open") : ms(p.end)) + ", " + ms(p.ms) + " ms)";
}

// Matches scene names such as "script.<category>.learn4"; silence is reported only where this
// holds.
bool isLesson(const std::string& scene) { return scene.find(".learn") != std::string::npos; }

// What the child does: a touch, a drag, a key or a button of the remote or a
// pad, a step of the monkey.
bool isInput(const std::string& ev) {
    return ev == "tap" || ev == "drag" || ev == "key" || ev == "button" || ev == "monkey";
}

}  // namespace

bool isEffect(const std::string& file) {
    // The effects lie in the sound folder itself ("audio/common/ting.mp3");
    // a word of the same name lies in a folder of words
    // ("audio/common/vocabulary/xylophone.mp3").
    std::string rest = file;
    // rfind with position 0 tests for a prefix. The search from 6 starts just past "audio/", so
    // "audio/common/ting.mp3" leaves "ting.mp3", while a word keeps its folder, as in
    // "vocabulary/xylophone.mp3", and fails the slash test below.
    if (rest.rfind("audio/", 0) == 0) {
        const auto root = rest.find('/', 6);
        rest = root == std::string::npos ? rest : rest.substr(root + 1);
    }
    if (rest.find('/') != std::string::npos) return false;
    const std::string b = baseName(file);
    static const char* const kEffects[] = {"menu", "play",  "click1", "balloon", "bbn",
                                           "hand", "ting",  "ting1",  "ting2",   "ting3",
                                           "ting4", "tip1", "tip2",   "tip3",    "tip4",
                                           "tip5", "xylophone"};
    return std::any_of(std::begin(kEffects), std::end(kEffects),
                       [&](const char* e) { return b == e; });
}

int Report::count(const std::string& kind) const {
    return int(std::count_if(findings.begin(), findings.end(),
                             [&](const Finding& f) { return f.kind == kind; }));
}

Report check(const std::vector<nlohmann::json>& events) {
    Report r;
    // Holds indexes rather than pointers, because r.plays may move its elements as it grows.
    std::map<int, std::size_t> open;  // channel -> index of its play
    std::vector<double> inputs, captions;
    std::vector<std::pair<double, std::string>> scenes;  // changes of the current scene
    std::string scene;
    double last = 0;
    // A channel with nothing open is ignored, so the first stop or end decides and a later one for
    // the same play changes nothing.
    auto close = [&](int ch, double t, bool completed) {
        auto it = open.find(ch);
        if (it == open.end()) return;
        r.plays[it->second].end = t;
        r.plays[it->second].completed = completed;
        open.erase(it);
    };
    for (const auto& e : events) {
        if (!e.is_object()) continue;
        const std::string ev = e.value("ev", "");
        const double t = e.value("t", 0.0);
        // Every kind of event counts here, so this is the time the log reaches even if it ends
        // with something not handled below.
        last = std::max(last, t);
        if (ev == "scene") {
            const std::string name = e.value("name", "");
            // A repeat of the current name is not a change; counting it would produce false
            // crossings and split a silence in two.
            if (name != scene) scenes.push_back({t, name});
            scene = name;
        } else if (ev == "caption") {
            captions.push_back(t);
        } else if (isInput(ev)) {
            inputs.push_back(t);
        } else if (ev == "sound") {
            const int ch = e.value("ch", 0);
            if (ch <= 0) continue;  // no channel: nothing was heard
            // The same sound played again on its channel in the ms it began
            // goes on as one play (the engine does not restart it).
            if (auto it = open.find(ch); it != open.end() &&
                                         r.plays[it->second].file == e.value("file", "") &&
                                         r.plays[it->second].start == t)
                continue;
            // A channel carries one play at a time, so a new sound ends the old one as not
            // completed, which makes it a candidate for a cut.
            close(ch, t, false);
            Play p;
            p.ch = ch;
            p.file = e.value("file", "");
            p.start = t;
            // value() would throw on a key that is present but not a number, such as null, so the
            // type is tested first and -1 stands for an unknown length.
            p.ms = e.contains("ms") && e["ms"].is_number() ? e["ms"].get<double>() : -1;
            p.loops = e.value("loops", 0);
            p.voice = p.loops == 0 && !isEffect(p.file);
            p.scene = scene;
            open[ch] = r.plays.size();
            r.plays.push_back(p);
        } else if (ev == "stop") {
            close(e.value("ch", 0), t, false);
        } else if (ev == "soundEnd") {
            close(e.value("ch", 0), t, true);
        }
    }
    // Where the log ends, a sound still playing is heard to its length.
    auto heardUntil = [&](const Play& p) {
        // A play left open at 9000 with a length of 2500 is heard until 11500, even if the log
        // stops at 10000. A looped sound or one of unknown length lasts to the last event.
        if (p.end >= 0) return p.end;
        return p.ms >= 0 && p.loops == 0 ? p.start + p.ms : last;
    };
    auto within = [](const std::vector<double>& ts, double from, double to) {
        return std::any_of(ts.begin(), ts.end(), [&](double t) { return t >= from && t <= to; });
    };
    auto sceneAt = [&](double t) {
        std::string s;
        for (const auto& [at, name] : scenes)
            if (at <= t) s = name;
        return s;
    };

    for (const Play& p : r.plays) {
        if (!p.voice || p.completed || p.end < 0 || p.ms <= 0) continue;
        // A voice of 2000 ms must reach 1200 ms; stopped after 900 it goes on to the tests for an
        // excuse.
        if (p.end - p.start >= kCutShare * p.ms) continue;
        // A newer tap; a remote's press acts a frame after it is logged.
        if (within(inputs, p.start - kPressLagMs, p.end)) continue;
        // The caption must carry exactly the time of the stop, and only channel 1 is excused this
        // way.
        if (p.ch == 1 && within(captions, p.end, p.end)) continue;  // the next question
        r.findings.push_back({"cut", p.end, p.scene,
                              describe(p) + " stopped after " + ms(p.end - p.start) + " ms"});
    }

    // Pointers are fine from here on, as r.plays no longer grows.
    std::vector<const Play*> voices;
    for (const Play& p : r.plays)
        if (p.voice) voices.push_back(&p);
    for (std::size_t i = 0; i < voices.size(); ++i) {
        const Play& a = *voices[i];
        for (std::size_t j = i + 1; j < voices.size(); ++j) {
            const Play& b = *voices[j];
            if (b.start >= heardUntil(a)) continue;
            if (b.ch == a.ch) continue;
            // b starts no earlier than a, so the shared stretch begins at b.start. With a heard
            // 1000..3000 and b 2800..4000 it is 200 ms, which is over the limit.
            const double both = std::min(heardUntil(a), heardUntil(b)) - b.start;
            if (both <= kOverlapMs) continue;
            r.findings.push_back({"overlap", b.start, b.scene,
                                  describe(a) + " and " + describe(b) + ": " + ms(both) +
                                      " ms at once"});
        }
    }

    for (std::size_t k = 0; k < scenes.size(); ++k) {
        const auto& [at, name] = scenes[k];
        // The first entry only says where the log begins; there is no earlier scene to run over
        // from.
        if (k == 0) continue;
        for (const Play& p : r.plays) {
            if (!p.voice || p.start >= at) continue;
            if (heardUntil(p) <= at + kCrossMs) continue;
            r.findings.push_back({"crossing", at, p.scene,
                                  describe(p) + " runs from " + p.scene + " into " + name});
        }
    }

    // Silences: a gap in a lesson between the end of every sound (looped
    // ones aside) and the next one's start, or a scene change.
    int playing = 0;
    // A running count of sounds heard, from their starts and ends.
    std::vector<std::pair<double, int>> edges;
    for (const Play& p : r.plays) {
        if (p.loops != 0) continue;
        edges.push_back({p.start, +1});
        edges.push_back({heardUntil(p), -1});
    }
    // At equal times -1 sorts before +1, so a sound starting just as another ends gives a gap of
    // zero length.
    std::sort(edges.begin(), edges.end());
    // Start of the open gap; a negative value means none is open, and flush() then does nothing.
    double quietFrom = -1;
    std::size_t s = 0;
    auto flush = [&](double until) {
        if (quietFrom < 0) return;
        // The gap belongs to the scene in which it began. Quiet from 20000 to 36000 is reported,
        // while exactly 15000 ms is not.
        const std::string where = sceneAt(quietFrom);
        if (isLesson(where) && until - quietFrom > kSilenceMs)
            r.findings.push_back({"silence", quietFrom, where,
                                  ms(until - quietFrom) + " ms without a sound from " +
                                      ms(quietFrom)});
    };
    std::size_t e = 0;
    quietFrom = scenes.empty() ? 0 : scenes[0].first;
    while (e < edges.size() || s < scenes.size()) {
        // Merges two time-ordered lists, scene changes first on a tie. A sound ending at the
        // moment of a change thus opens its gap in the new scene.
        const bool sceneNext =
            s < scenes.size() && (e >= edges.size() || scenes[s].first <= edges[e].first);
        if (sceneNext) {
            // A change during quiet closes the old scene's gap and starts a fresh one, so waits in
            // two scenes are not added together.
            if (playing == 0) {
                flush(scenes[s].first);
                quietFrom = scenes[s].first;
            }
            ++s;
            continue;
        }
        const auto [t, d] = edges[e++];
        if (d > 0) {
            if (playing == 0) flush(t);
            quietFrom = -1;
        }
        playing += d;
        if (playing == 0) quietFrom = t;
    }
    // The quiet after the last sound counts up to the last event.
    if (playing == 0) flush(last);
    std::sort(r.findings.begin(), r.findings.end(),
              [](const Finding& a, const Finding& b) { return a.t < b.t; });
    return r;
}

std::vector<nlohmann::json> readLog(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions turned off, a broken line parses to a discarded value, which is not an
        // object and so is skipped. A file that cannot be opened gives an empty list.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object()) out.push_back(std::move(j));
    }
    return out;
}

}  // namespace lumeko::soundcheck
