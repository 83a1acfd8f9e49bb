#pragma once
// The rules of the thumbnail pattern: Conway's Game of Life on a grid of
// 10 × 5 cells that does not wrap. Cell i lies in row i div 10, column i mod 10.
// A cell's state is 0 when it is dead, or k (1 or more) when it is alive and
// shows thumbnail k of the thumbnail list.
#include "core/Random.h"

#include <array>
#include <bitset>

namespace core {

inline constexpr int kLifeColumns = 10;
inline constexpr int kLifeRows = 5;
inline constexpr int kLifeCells = kLifeColumns * kLifeRows;

using LifeCells = std::array<int, kLifeCells>;
// Cells that got a new thumbnail (born or sown): their picture is loaded again.
using LifeMarks = std::bitset<kLifeCells>;

// A neighbour's place relative to a cell, in columns and rows.
struct Direction {
    int columns, rows;
};
// Right, left, up, down, up-right, up-left, down-right, down-left.
inline constexpr std::array<Direction, 8> kDirections{{
    {1, 0},
    {-1, 0},
    {0, -1},
    {0, 1},
    {1, -1},
    {-1, -1},
    {1, 1},
    {-1, 1},
}};

// 1 when the neighbour of cell in that direction exists and is alive, else 0.
int NeighbourAlive(const LifeCells& cells, int cell, Direction direction);
int LiveNeighbours(const LifeCells& cells, int cell);
// The next state (0 or 1) of a cell: 2 neighbours keep a live cell alive, 3
// make any cell alive, every other count leaves it dead.
int NextState(int state, int liveNeighbours);
// The next state of every cell, from the states before the generation.
std::array<int, kLifeCells> NextStates(const LifeCells& cells);

// One generation: a dead cell whose next state is 1 is born with a random
// thumbnail from 1 to thumbCount (marked in chosen), a live one keeps its
// thumbnail, the others die. True when a cell was born. Without thumbnails
// (thumbCount 0) no cell can be born.
bool StepGeneration(LifeCells& cells, int thumbCount, RandomSource& random, LifeMarks& chosen);

// Sowing: each cell, with probability 1/2 (a draw from 1 to 2 giving 1), gets
// a new random thumbnail from 1 to thumbCount (marked in chosen); the others
// stay as they are. Sowing never kills, except that without thumbnails
// (thumbCount 0: the folder became empty) nothing can be shown, so every cell
// dies and nothing is sown.
void SowCells(LifeCells& cells, int thumbCount, RandomSource& random, LifeMarks& chosen);

} // namespace core
