#pragma once
// The rules of start-up that need no engine: the aspect factors, the sticker
// recount and the shared sounds. App::start() runs the steps themselves.
#include <utility>
#include <vector>

#include "framework/save_data.hpp"

namespace lumeko {

// dxScale and dyScale from the content scale factors (content points per
// screen pixel along x and y): each divided by the larger of the two, so one
// is 1 and the other at most 1. Factors that are not positive give (1, 1).
std::pair<double, double> aspectFactors(double sx, double sy);

// The position of the last small sticker within its set: the number of small
// sticker pictures won at least once (a picture won twice counts once).
int stickerRecount(const GiftRecord& gift);

// The sounds every screen shares, loaded into `audio` of global under `key`
// from the sound folder's `file` (music is flagged for streaming).
struct SharedSound {
    const char* key;
    const char* file;
    bool music;
};
const std::vector<SharedSound>& sharedSounds();

}  // namespace lumeko
