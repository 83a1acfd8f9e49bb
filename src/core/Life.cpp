/*
 * Ages and reseeds the thumbnail grid. A generation takes two passes: NextStates decides life or
 * death for the whole grid from unchanged cells, and only then does StepGeneration write the
 * result back and draw thumbnails for births. SowCells looks at no neighbours, so it can write as
 * it goes. Marks are added to those already in chosen.
 */
#include "core/Life.h"

namespace core {

int NeighbourAlive(const LifeCells& cells, int cell, Direction direction) {
    const int column = cell % kLifeColumns + direction.columns;
    const int row = cell / kLifeColumns + direction.rows;
    // Column and row are tested apart so that nothing wraps: right of cell 9 is column 10, refused
    // here, although index 10 exists as the start of the next row.
    if (column < 0 || column >= kLifeColumns || row < 0 || row >= kLifeRows) return 0;
    return cells[row * kLifeColumns + column] != 0 ? 1 : 0;
}

int LiveNeighbours(const LifeCells& cells, int cell) {
    int count = 0;
    for (const Direction& d : kDirections) count += NeighbourAlive(cells, cell, d);
    return count;
}

int NextState(int state, int liveNeighbours) {
    if (liveNeighbours == 3) return 1;
    if (liveNeighbours == 2) return state != 0 ? 1 : 0;
    return 0;
}

std::array<int, kLifeCells> NextStates(const LifeCells& cells) {
    std::array<int, kLifeCells> next{};
    for (int i = 0; i < kLifeCells; ++i) next[i] = NextState(cells[i], LiveNeighbours(cells, i));
    return next;
}

bool StepGeneration(LifeCells& cells, int thumbCount, RandomSource& random, LifeMarks& chosen) {
    const std::array<int, kLifeCells> next = NextStates(cells);
    bool born = false;
    for (int i = 0; i < kLifeCells; ++i) {
        if (next[i] == 0) {
            cells[i] = 0;
        } else if (cells[i] == 0 && thumbCount > 0) {
            cells[i] = random.Draw(thumbCount);
            chosen.set(i);
            born = true;
        }
    }
    return born;
}

void SowCells(LifeCells& cells, int thumbCount, RandomSource& random, LifeMarks& chosen) {
    if (thumbCount <= 0) {
        cells.fill(0);
        chosen.reset();
        return;
    }
    for (int i = 0; i < kLifeCells; ++i) {
        if (random.Draw(2) != 1) continue;
        cells[i] = random.Draw(thumbCount);
        chosen.set(i);
    }
}

} // namespace core
