// Which boxes of a kept back buffer are copied to the window: fewer, larger
// copies where a copy costs more than the pixels it spares, and never a
// changed pixel left out.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/backend/partial_present.hpp"

namespace {

bool inside(const SDL_Rect& r, const SDL_Rect& in) {
    return r.x >= in.x && r.y >= in.y && r.x + r.w <= in.x + in.w && r.y + r.h <= in.y + in.h;
}

TEST(PartialPresent, BoxesMergeWhereACopyCostsMoreThanThePixelsItSpares) {
    constexpr long kCost = 10000;
    struct Case {
        const char* what;
        std::vector<SDL_Rect> boxes;
        std::vector<SDL_Rect> copies;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"empty boxes are dropped",
         {{5, 5, 0, 10}, {5, 5, 10, 0}, {0, 0, 10, 10}},
         {{0, 0, 10, 10}}},
        {"neighbours become one", {{0, 0, 100, 100}, {110, 0, 100, 100}}, {{0, 0, 210, 100}}},
        // 1000 x 100 around two small boxes: far more than a copy costs.
        {"far apart stay apart",
         {{0, 0, 50, 50}, {950, 50, 50, 50}},
         {{0, 0, 50, 50}, {950, 50, 50, 50}}},
        {"overlapping become one", {{0, 0, 300, 300}, {100, 0, 300, 300}}, {{0, 0, 400, 300}}},
        // The union adds 10368 pixels, the shared corner counted once (as
        // twice, it would seem to add 9584).
        {"the overlap counts once",
         {{0, 0, 100, 100}, {72, 72, 100, 100}},
         {{0, 0, 100, 100}, {72, 72, 100, 100}}},
        // The two near ones merge first; the far one is then still too far.
        {"the cheapest pair first",
         {{0, 0, 100, 100}, {900, 900, 50, 50}, {0, 110, 100, 100}},
         {{0, 0, 100, 210}, {900, 900, 50, 50}}},
        // The outer two are too far apart until the middle one joins the first.
        {"merges chain",
         {{0, 0, 100, 100}, {300, 0, 100, 100}, {100, 0, 100, 100}},
         {{0, 0, 400, 100}}},
    };
    for (const Case& c : cases) {
        const auto got = lk::detail::mergeForCopy(c.boxes, kCost);
        ASSERT_EQ(got.size(), c.copies.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_TRUE(SDL_RectEquals(&got[i], &c.copies[i]))
                << c.what << ": copy " << i << " is " << got[i].x << "," << got[i].y << " "
                << got[i].w << "x" << got[i].h;
        }
        for (const SDL_Rect& b : c.boxes) {
            if (b.w <= 0 || b.h <= 0) continue;
            bool shown = false;
            for (const SDL_Rect& r : got) shown = shown || inside(b, r);
            EXPECT_TRUE(shown) << c.what << ": a box is not copied";
        }
    }
}

TEST(PartialPresent, AFreeCopyMergesNothingAndADearOneEverything) {
    const std::vector<SDL_Rect> boxes{{0, 0, 10, 10}, {500, 0, 10, 10}, {0, 400, 10, 10}};
    EXPECT_EQ(lk::detail::mergeForCopy(boxes, 0).size(), 3u);
    const auto one = lk::detail::mergeForCopy(boxes, 1000000);
    ASSERT_EQ(one.size(), 1u);
    const SDL_Rect all{0, 0, 510, 410};
    EXPECT_TRUE(SDL_RectEquals(&one[0], &all));
}

}  // namespace
