// Every memory scene, the four eight-card ones too, won by the remote alone:
// whatever is focused is pressed, then the focus moves on.
#include "memory_kit.hpp"

namespace lumeko::fixtures {
namespace {

TEST(MemoryCategory, EveryLessonWonByTheRemote) {
    const int lessons[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                           13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 49, 50};
    for (int n : lessons) {
        SCOPED_TRACE(n);
        MemoryHarness h("tvos", 200u + unsigned(n));
        auto* l = h.enter<Lesson>(n);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(h.waitReady(20000));
        h.wait(100);
        const int wins = h.g().countWin;
        for (int guard = 0; guard < 80 && !l->decided(); ++guard) {
            ASSERT_NE(h.focused(), nullptr);
            h.button("select");
            h.settle(*l);
            if (l->decided()) break;
            h.wait(100);
            h.button("right");
        }
        EXPECT_TRUE(l->decided());
        expectCleanWin(h, h.sceneOf(n));
        EXPECT_EQ(h.g().countWin, wins + 1);
    }
}

}  // namespace
}  // namespace lumeko::fixtures
