#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/global.hpp"
#include "framework/ranlevel.hpp"

namespace {

using lumeko::Global;
using lumeko::LessonRow;
using lumeko::Ranlevel;

TEST(Ranlevel, LessonTableHasEveryCategoryAndRow) {
    const auto& table = Ranlevel::lessonTable();
    const std::map<std::string, std::size_t> sizes = {
        {"body_parts", 14}, {"counting", 12},      {"letters", 17},
        {"memory", 20},     {"numbers", 18},       {"positions_size", 26},
        {"puzzles", 8},     {"shapes_colors", 23}, {"verbs_nouns", 18}};
    std::size_t total = 0;
    ASSERT_EQ(table.size(), sizes.size());
    for (const auto& [key, rows] : table) {
        ASSERT_EQ(sizes.count(key), 1u) << key;
        EXPECT_EQ(rows.size(), sizes.at(key)) << key;
        std::set<int> numbers;
        for (const auto& r : rows) numbers.insert(r.lesson);
        EXPECT_EQ(numbers.size(), rows.size()) << key << " repeats a lesson number";
        total += rows.size();
    }
    EXPECT_EQ(total, 156u);
    // Spot checks of the rows and their scenery groups.
    EXPECT_EQ(table.at("body_parts").front(), (LessonRow{1, 1}));
    EXPECT_EQ(table.at("body_parts")[1], (LessonRow{2, 3}));
    EXPECT_EQ(table.at("counting")[10], (LessonRow{44, 11}));
    EXPECT_EQ(table.at("letters")[13], (LessonRow{43, 10}));
    EXPECT_EQ(table.at("numbers")[5], (LessonRow{23, 8}));
    EXPECT_EQ(table.at("positions_size")[20], (LessonRow{21, 4}));
    EXPECT_EQ(table.at("shapes_colors")[16], (LessonRow{36, 8}));
    EXPECT_EQ(table.at("shapes_colors").back(), (LessonRow{61, 1}));
    EXPECT_EQ(table.at("verbs_nouns").front(), (LessonRow{1, 2}));
    EXPECT_EQ(table.at("verbs_nouns")[15], (LessonRow{33, 7}));
}

TEST(Ranlevel, ChoosingACategorySetsTheScenePrefix) {
    Global g;
    Ranlevel r(g);
    r.oneasy("letters");
    EXPECT_EQ(g.levelpath, "script.letters.learn");
    EXPECT_EQ(r.pool().size(), 17u);
    r.loadnextlevel();
    EXPECT_EQ(r.getnextlevel(), r.getcurlevel());
    EXPECT_EQ(r.getnextmau(), r.getcurmau());
}

// Many passes through every category, the categories chained as a child
// would go home and pick another: every pass draws each row at most once,
// no lesson follows itself, and a pass is short by one only when its first
// candidate was the lesson just played.
TEST(Ranlevel, DrawsArePassesWithoutImmediateRepeat) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Global g;
        g.random.seed(seed);
        Ranlevel r(g);
        int last = 0;
        for (const auto& [key, rows] : Ranlevel::lessonTable()) {
            r.oneasy(key);
            const std::size_t n = rows.size();
            std::map<int, int> mauOf;
            for (const auto& row : rows) mauOf[row.lesson] = row.mau;
            std::set<int> pass;
            int firstOfPass = last;  // the lesson before the pass began
            for (int draw = 0; draw < int(n) * 12; ++draw) {
                r.loadnextlevel();
                const int got = r.getnextlevel();
                ASSERT_NE(got, last) << key << " seed " << seed;
                ASSERT_EQ(mauOf.count(got), 1u) << key;
                EXPECT_EQ(r.getnextmau(), mauOf[got]);
                ASSERT_TRUE(pass.insert(got).second) << key << ": " << got << " twice in a pass";
                last = got;
                if (r.pool().size() == n) {  // the pass ended with this draw
                    if (pass.size() != n) {
                        ASSERT_EQ(pass.size(), n - 1) << key;
                        ASSERT_EQ(pass.count(firstOfPass), 0u)
                            << "only the lesson played before a pass may be skipped";
                    }
                    pass.clear();
                    firstOfPass = last;
                }
            }
        }
    }
}

TEST(Ranlevel, FirstPassAfterStartUpIsAPermutation) {
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        Global g;
        g.random.seed(seed);
        Ranlevel r(g);
        r.oneasy("puzzles");
        std::vector<int> drawn;
        for (int i = 0; i < 9; ++i) {
            r.loadnextlevel();
            drawn.push_back(r.getnextlevel());
            if (i == 7) {
                EXPECT_EQ(r.pool().size(), 8u) << "the bag refills with the pass's last draw";
            }
        }
        EXPECT_EQ(std::set<int>(drawn.begin(), drawn.begin() + 8),
                  (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
        EXPECT_NE(drawn[8], drawn[7]);
    }
}

TEST(Ranlevel, TheLessonPlayedLastIsAvoidedInTheNextCategory) {
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        Global g;
        g.random.seed(seed);
        Ranlevel r(g);
        r.oneasy("letters");
        r.loadnextlevel();
        while (r.getnextlevel() != 5) r.loadnextlevel();  // lesson 5 drawn as the next one
        r.oneasy("shapes_colors");
        r.loadnextlevel();
        ASSERT_NE(r.getnextlevel(), 5) << "seed " << seed;
        // When lesson 5 came up first it was dropped for the whole pass.
        bool fiveInBag = false;
        for (const auto& row : r.pool()) fiveInBag = fiveInBag || row.lesson == 5;
        EXPECT_EQ(r.pool().size(), fiveInBag ? 22u : 21u);
    }
}

TEST(Ranlevel, WrongCallsLeaveTheChooserAsItWas) {
    Global g;
    Ranlevel r(g);
    r.loadnextlevel();  // no category yet
    EXPECT_EQ(r.getnextlevel(), 0);
    r.oneasy("counting");
    r.loadnextlevel();
    const int lesson = r.getnextlevel();
    r.oneasy("no_such_category");
    EXPECT_EQ(g.levelpath, "script.counting.learn");
    EXPECT_EQ(r.category(), "counting");
    EXPECT_EQ(r.getcurlevel(), lesson);
}

// A lesson opened by name (the runner's goto, the soak's leftovers) tells the
// chooser it is on screen: its page turn must draw another lesson, or the
// turn would go to the scene already showing and the child would be stuck.
TEST(Ranlevel, ALessonEnteredByNameIsNeverItsOwnNext) {
    for (const auto& [category, rows] : Ranlevel::lessonTable()) {
        for (const auto& row : rows) {
            Global g;
            Ranlevel r(g);
            r.oneasy(category);
            r.loadnextlevel();  // whatever the chooser drew last
            ASSERT_TRUE(r.enter(category, row.lesson)) << category << " " << row.lesson;
            EXPECT_EQ(r.getcurlevel(), row.lesson);
            EXPECT_EQ(r.getcurmau(), row.mau);
            EXPECT_EQ(g.levelpath, "script." + category + ".learn");
            r.loadnextlevel();
            EXPECT_NE(r.getnextlevel(), row.lesson) << category << " learn" << row.lesson;
        }
    }
    Global g;
    Ranlevel r(g);
    EXPECT_FALSE(r.enter("letters", 999));
    EXPECT_EQ(r.category(), "letters");
    EXPECT_FALSE(r.enter("no_such_category", 1));
    EXPECT_EQ(r.category(), "letters");
}

}  // namespace

namespace {

// A build without some lessons never draws them; one without any keeps the
// whole list, so the chooser can still open something (the empty lesson).
TEST(Ranlevel, OnlyLessonsOfThisBuildAreDrawn) {
    Global g;
    Ranlevel r(g);
    r.setAvailability([](const std::string& category, int lesson) {
        return category == "counting" && lesson % 2 == 0;
    });
    r.oneasy("counting");
    std::set<int> drawn;
    for (int i = 0; i < 60; ++i) {
        r.loadnextlevel();
        drawn.insert(r.getnextlevel());
    }
    std::set<int> even;
    for (const auto& row : Ranlevel::lessonTable().at("counting")) {
        if (row.lesson % 2 == 0) even.insert(row.lesson);
    }
    EXPECT_EQ(drawn, even);

    r.oneasy("memory");
    EXPECT_EQ(r.pool().size(), Ranlevel::lessonTable().at("memory").size());
}

}  // namespace
