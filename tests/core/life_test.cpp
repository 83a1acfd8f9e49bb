/*
 * Checks the game of life that runs on a grid of 50 cells, five rows of ten numbered row by row. A
 * cell holds 0 when dead and a thumbnail number when alive, so a generation has to settle both who
 * lives and which picture is shown. The tests go from single neighbours to counts, to the rule, to
 * whole generations, and finally to sowing, which brings new cells into a grid. Random draws come
 * either from a script, where the order of draws matters, or from a fixed seed, where only the
 * outcome's bounds do.
 */
#include "core/Life.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

namespace {

using core::kLifeCells;
using core::LifeCells;
using core::LifeMarks;

// Gives the draws it is told, in order: {k, n} is a draw of k from 1 to n.
class ScriptedRandom : public core::RandomSource {
public:
    // A draw is stored as the middle of the k-th of n equal parts, well away from the edges where
    // rounding could tip it into a neighbour. {5, 10} becomes 0.45, for example.
    ScriptedRandom(std::initializer_list<std::pair<int, int>> draws) {
        for (auto [k, n] : draws) fractions_.push_back((k - 0.5) / n);
    }
    double Fraction() override {
        // Counted before the lookup, so the index is used - 1 and the count stays right with an
        // empty script as well. A script that runs out starts again from its first draw.
        ++used;
        if (fractions_.empty()) return 0;
        return fractions_[(used - 1) % fractions_.size()];
    }
    std::size_t used = 0;

private:
    std::vector<double> fractions_;
};

// Gives the listed cells the same thumbnail and leaves the others dead. The thumbnail must not be
// 0, as that would mean dead.
LifeCells Alive(std::initializer_list<int> cells, int thumbnail = 1) {
    LifeCells grid{};
    for (int i : cells) grid[i] = thumbnail;
    return grid;
}

std::set<int> AliveCells(const LifeCells& grid) {
    std::set<int> alive;
    for (int i = 0; i < kLifeCells; ++i)
        if (grid[i] != 0) alive.insert(i);
    return alive;
}

TEST(LifeNeighbours, EachDirectionMissesExactlyTheBorderCellsWithoutThatNeighbour) {
    // The rows must stand in the order of core::kDirections, since they are matched by index. Each
    // set lists the cells on the borders that direction would cross: up-right lacks the top row
    // and column 9, which is 14 cells because cell 9 belongs to both.
    const struct {
        const char* name;
        int offset;
        std::set<int> without;
    } cases[] = {
        {"right", 1, {9, 19, 29, 39, 49}},
        {"left", -1, {0, 10, 20, 30, 40}},
        {"up", -10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"down", 10, {40, 41, 42, 43, 44, 45, 46, 47, 48, 49}},
        {"up-right", -9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 19, 29, 39, 49}},
        {"up-left", -11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40}},
        {"down-right", 11, {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 9, 19, 29, 39}},
        {"down-left", 9, {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 0, 10, 20, 30}},
    };
    ASSERT_EQ(std::size(cases), core::kDirections.size());
    for (std::size_t d = 0; d < core::kDirections.size(); ++d) {
        const auto& c = cases[d];
        SCOPED_TRACE(c.name);
        const core::Direction direction = core::kDirections[d];
        for (int i = 0; i < kLifeCells; ++i) {
            // Only the neighbour itself alive: the test sees it, or there is none.
            const int neighbour = i + c.offset;
            const bool exists = !c.without.count(i);
            LifeCells grid{};
            if (exists) {
                // Guards the table itself: an offset or border set that was wrong could otherwise
                // index outside the grid.
                ASSERT_GE(neighbour, 0);
                ASSERT_LT(neighbour, kLifeCells);
                // A 7 where the answer must be 1 shows that the function reports life and does not
                // hand back the thumbnail number.
                grid[neighbour] = 7;
                EXPECT_EQ(core::NeighbourAlive(grid, i, direction), 1) << i;
                grid[neighbour] = 0;
                EXPECT_EQ(core::NeighbourAlive(grid, i, direction), 0) << i;
            } else {
                // Every other cell alive: still nothing in that direction.
                grid.fill(1);
                // Catches wrapping by index. To the right of cell 9 the next index, 10, is alive
                // here, but it lies at the start of the next row.
                EXPECT_EQ(core::NeighbourAlive(grid, i, direction), 0) << i;
            }
        }
    }
}

TEST(LifeNeighbours, CornersHaveThreeEdgesFiveAndTheRestEight) {
    LifeCells full{};
    // Filled with 3 so that adding up thumbnails instead of counting cells would show: an inner
    // cell would give 24 and not 8.
    full.fill(3);
    for (int i = 0; i < kLifeCells; ++i) {
        const int row = i / 10, column = i % 10;
        // Counts the borders a cell touches. Cell 0 touches two and has 3 neighbours, cell 5
        // touches one and has 5, cell 25 touches none and has 8.
        const int borders = (row == 0 || row == 4) + (column == 0 || column == 9);
        const int expected = borders == 2 ? 3 : borders == 1 ? 5 : 8;
        EXPECT_EQ(core::LiveNeighbours(full, i), expected) << i;
    }
}

TEST(LifeNeighbours, NothingWrapsAround) {
    const struct {
        const char* name;
        LifeCells grid;
        int cell;
    } cases[] = {
        {"row 4 is not above row 0", Alive({40, 41, 49}), 0},
        {"row 0 is not below row 4", Alive({0, 1, 9}), 40},
        {"column 0 is not right of column 9", Alive({0, 10, 20}), 19},
        {"column 9 is not left of column 0", Alive({9, 19, 29}), 10},
        {"the cell after 9 in number is not its neighbour", Alive({10}), 9},
        {"the cell before 10 in number is not its neighbour", Alive({9}), 10},
    };
    // The cells are picked so that plain index arithmetic would find them. From cell 19, for
    // instance, +1 gives 20 and -9 gives 10, both alive but in column 0.
    for (const auto& c : cases) EXPECT_EQ(core::LiveNeighbours(c.grid, c.cell), 0) << c.name;
}

TEST(LifeRule, NextStateByCountAndState) {
    //                       count: 0  1  2  3  4  5  6  7  8
    const int dead[] = /*      */ {0, 0, 0, 1, 0, 0, 0, 0, 0};
    const int alive[] = /*     */ {0, 0, 1, 1, 0, 0, 0, 0, 0};
    for (int count = 0; count <= 8; ++count) {
        // The result is only 0 or 1, also for a cell that holds 5. Keeping a survivor's thumbnail
        // is therefore left to the step over the whole grid.
        EXPECT_EQ(core::NextState(0, count), dead[count]) << count;
        EXPECT_EQ(core::NextState(5, count), alive[count]) << count;
    }
}

// The returned flag reports births, not change: a lone cell that dies gives false, as does a block
// that stays. In the blinker 23, 24, 25, cells 14 and 34 see three live neighbours and are born,
// 24 sees two and survives, 23 and 25 see one and die.
TEST(LifeGeneration, Patterns) {
    const struct {
        const char* name;
        LifeCells before;
        std::set<int> after;
        bool born;
    } cases[] = {
        {"a lone cell dies", Alive({25}), {}, false},
        {"empty stays empty", Alive({}), {}, false},
        {"a blinker turns into a column", Alive({23, 24, 25}), {14, 24, 34}, true},
        {"and back into a row", Alive({14, 24, 34}), {23, 24, 25}, true},
        {"a block stays a block", Alive({11, 12, 21, 22}), {11, 12, 21, 22}, false},
        {"a corner L becomes a corner block", Alive({0, 1, 10}), {0, 1, 10, 11}, true},
        {"a row on the top edge: nothing born in row 4", Alive({3, 4, 5}), {4, 14}, true},
        {"a row on the bottom edge: nothing born in row 0", Alive({43, 44, 45}), {34, 44}, true},
        {"a column on the left edge: nothing born in column 9", Alive({0, 10, 20}), {10, 11}, true},
        {"a column on the right edge: nothing born in column 0",
         Alive({9, 19, 29}),
         {18, 19},
         true},
        {"a full grid keeps only its corners",
         [] {
             // With all cells alive a corner has 3 neighbours and lives on, while edges with 5 and
             // inner cells with 8 die.
             LifeCells g{};
             g.fill(1);
             return g;
         }(),
         {0, 9, 40, 49},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LifeCells grid = c.before;
        // Gives the live cells one known thumbnail, so that a survivor can be checked for having
        // kept it.
        for (int& state : grid)
            if (state) state = 4;
        core::SeededRandom random(3);
        LifeMarks chosen;
        EXPECT_EQ(core::StepGeneration(grid, 6, random, chosen), c.born);
        EXPECT_EQ(AliveCells(grid), c.after);
        for (int i = 0; i < kLifeCells; ++i) {
            // The state before has to come from the case, since the step overwrote the grid. The
            // marks must cover the births exactly, which leaves survivors unmarked.
            const bool born = c.before[i] == 0 && grid[i] != 0;
            EXPECT_EQ(chosen.test(i), born) << i;
            if (c.before[i] != 0 && grid[i] != 0) EXPECT_EQ(grid[i], 4) << "survivor " << i;
            if (born) EXPECT_TRUE(grid[i] >= 1 && grid[i] <= 6) << i;
        }
    }
}

TEST(LifeGeneration, BirthsDrawTheirThumbnailsInCellOrder) {
    // The column 14, 24, 34 gives births at 23 and 25, in that order.
    LifeCells grid = Alive({14, 24, 34}, 9);
    ScriptedRandom random{{5, 10}, {2, 10}};
    LifeMarks chosen;
    EXPECT_TRUE(core::StepGeneration(grid, 10, random, chosen));
    EXPECT_EQ(grid[23], 5);
    EXPECT_EQ(grid[25], 2);
    EXPECT_EQ(grid[24], 9);
    // Two births, two draws: survivors and dying cells must not use one up, or later births would
    // get other pictures.
    EXPECT_EQ(random.used, 2u);
}

TEST(LifeGeneration, ABlinkerKeepsBlinkingWithBirthsAndItsCentreKeepsItsThumbnail) {
    LifeCells grid = Alive({23, 24, 25}, 3);
    core::SeededRandom random(11);
    const std::set<int> row{23, 24, 25}, column{14, 24, 34};
    for (int generation = 1; generation <= 20; ++generation) {
        LifeMarks chosen;
        EXPECT_TRUE(core::StepGeneration(grid, 40, random, chosen)) << generation;
        // Odd generations stand as the column and even ones as the row. Cell 24 has two live
        // neighbours in both, so it is never redrawn.
        EXPECT_EQ(AliveCells(grid), generation % 2 ? column : row) << generation;
        EXPECT_EQ(grid[24], 3);
        EXPECT_EQ(chosen.count(), 2u);
        EXPECT_FALSE(chosen.test(24));
    }
}

TEST(LifeGeneration, WithoutThumbnailsNothingIsBorn) {
    LifeCells grid = Alive({23, 24, 25}, 2);
    ScriptedRandom random{};
    LifeMarks chosen;
    // Having no thumbnails stops births but not deaths. Cells 14 and 34 would be born and stay
    // dead, while 23 and 25 still die with one neighbour each.
    EXPECT_FALSE(core::StepGeneration(grid, 0, random, chosen));
    EXPECT_EQ(AliveCells(grid), (std::set<int>{24}));
    EXPECT_EQ(grid[24], 2);
    EXPECT_TRUE(chosen.none());
}

TEST(LifeSowing, EachCellDrawsOneInTwoAndChosenCellsDrawAThumbnail) {
    // Cell 0 is chosen (thumbnail 3), cell 1 not, cell 2 chosen (thumbnail 1),
    // and so on with the same four draws.
    LifeCells grid = Alive({1, 2}, 8);
    // Six draws serve four cells: cell 0 takes the first two, cell 1 one, cell 2 two and cell 3
    // one; from cell 4 the script repeats. The old thumbnail 8 lies outside the four on offer, so
    // a kept picture cannot be mistaken for a new one.
    ScriptedRandom random{{1, 2}, {3, 4}, {2, 2}, {1, 2}, {1, 4}, {2, 2}};
    LifeMarks chosen;
    core::SowCells(grid, 4, random, chosen);
    EXPECT_EQ(grid[0], 3);
    EXPECT_EQ(grid[1], 8) << "not chosen: stays alive with its thumbnail";
    EXPECT_EQ(grid[2], 1) << "chosen while alive: a new thumbnail";
    EXPECT_EQ(grid[3], 0) << "not chosen: stays dead";
    EXPECT_TRUE(chosen.test(0));
    EXPECT_FALSE(chosen.test(1));
    EXPECT_TRUE(chosen.test(2));
    EXPECT_FALSE(chosen.test(3));
}

TEST(LifeSowing, FillsAboutHalfTheCellsWithEveryThumbnailAndNeverKills) {
    core::SeededRandom random(5);
    int sown = 0;
    std::set<int> thumbnails;
    const int rounds = 200;
    for (int round = 0; round < rounds; ++round) {
        LifeCells grid = Alive({11, 12, 21, 22}, 7); // a still block
        LifeMarks chosen;
        core::SowCells(grid, 7, random, chosen);
        sown += int(chosen.count());
        for (int i : {11, 12, 21, 22}) EXPECT_NE(grid[i], 0);
        for (int i = 0; i < kLifeCells; ++i) {
            // A cell is alive afterwards if it was chosen or was in the block before, so not being
            // chosen never kills.
            EXPECT_EQ(grid[i] != 0, chosen.test(i) || i == 11 || i == 12 || i == 21 || i == 22);
            if (chosen.test(i)) thumbnails.insert(grid[i]);
        }
    }
    const double share = double(sown) / (rounds * kLifeCells);
    // Over 200 * 50 = 10000 cells the share of fair draws has a standard deviation of 0.005, so
    // these bounds lie ten deviations out.
    EXPECT_GT(share, 0.45);
    EXPECT_LT(share, 0.55);
    EXPECT_EQ(thumbnails, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(LifeSowing, AnEmptyThumbnailListLeavesEveryCellDead) {
    LifeCells grid = Alive({0, 24, 49}, 5);
    ScriptedRandom random{{1, 2}};
    LifeMarks chosen;
    // A mark left from an earlier call must be gone afterwards. The script would choose each cell,
    // so only the empty thumbnail list can keep them dead.
    chosen.set(24);
    core::SowCells(grid, 0, random, chosen);
    EXPECT_TRUE(AliveCells(grid).empty());
    EXPECT_TRUE(chosen.none());
}

TEST(LifeSowing, AStillBlockIsSownAgainAndStaysAlive) {
    core::SeededRandom random(2);
    LifeCells grid = Alive({36, 37, 46, 47}, 2);
    LifeMarks chosen;
    // False here is the sign that the pattern is still: each block cell has three neighbours and
    // no cell outside has more than two.
    ASSERT_FALSE(core::StepGeneration(grid, 9, random, chosen));
    core::SowCells(grid, 9, random, chosen);
    for (int i : {36, 37, 46, 47}) EXPECT_NE(grid[i], 0);
    EXPECT_GT(AliveCells(grid).size(), 4u);
}

} // namespace
