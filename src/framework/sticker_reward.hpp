#pragma once
// The sticker reward that a page turn hands out once more wins than `maxWin`
// have gathered: the stickers of the current set of ten are counted out
// aloud, the new one among them, carried in by the overlay's train or by ten
// birds; the tenth of a set is traded for a large sticker that flies into the
// gift panel.
//
// The counts are settled when the reward starts (plan()), in memory and in
// "gift.json", and the show only plays them out. So a reward cut short (the
// back key, a sweep) never leaves `sticker` and the gift record disagreeing:
// the next reward counts on from where the settled one left.
#include <functional>
#include <memory>
#include <vector>

#include "framework/save_data.hpp"
#include "platform/display/display_object.hpp"

namespace lumeko {

class App;
class LessonGroup;
class Random;

// What one reward hands out.
struct StickerPlan {
    int k = 0;                  // stickers shown; the last is the new one
    bool train = true;          // the train style (always for the tenth)
    std::vector<int> pictures;  // picture per position: k entries (train) or 10 (birds)
    int newPicture = 0;         // the small picture counted
    bool finale = false;        // the tenth of a set
    int large = 0;              // the large picture of the finale
};

// Settles the counts of one reward: `sticker` goes up by one, the new small
// picture is counted and, for the tenth, the set is traded for a large
// sticker. `save` is called with the whole record after each change (twice
// for the tenth: the small count, then the reset with the large count).
// birdPictures: the pictures the ten birds carry, when the birds may come
// (the style is then drawn); null for the train.
StickerPlan planSticker(int& sticker, GiftRecord& gift, Random& random,
                        const std::function<void(const GiftRecord&)>& save,
                        const std::vector<int>* birdPictures = nullptr);

class StickerReward {
  public:
    // Runs the reward over the lesson group; `done` is the lesson change.
    static void run(App& app, LessonGroup& group, std::function<void()> done);
    // Releases the voices of an earlier reward (the page turn and the way
    // home do this): `sticker`, `count` and the count voices 1 to 10.
    static void releaseVoices(App& app);
};

}  // namespace lumeko
