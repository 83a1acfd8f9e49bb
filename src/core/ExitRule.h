#pragma once
// The mouse part of the saver's exit rule, shared by the saver windows: the
// first report only records the position; a later report at another whole
// twip ends the saver. 0 means that no position is recorded yet, so a pointer
// in the leftmost column (or top row) leaves that coordinate unrecorded.
#include <cmath>
#include <cstdint>

namespace core {

struct ExitRule {
    std::int32_t LastMouseX = 0;
    std::int32_t LastMouseY = 0;

    // A movement report at (X, Y) twips; true when it ends the saver.
    bool MouseMoved(double X, double Y) {
        const auto x = std::int32_t(std::floor(X));
        const auto y = std::int32_t(std::floor(Y));
        if (LastMouseX == 0) LastMouseX = x;
        if (LastMouseY == 0) LastMouseY = y;
        if (LastMouseX != x || LastMouseY != y) return true;
        LastMouseX = x;
        LastMouseY = y;
        return false;
    }

    // The pointer seen at (X, Y) twips without having moved (from another
    // window's coordinates): the position is recorded, nothing ends.
    void Record(double X, double Y) {
        LastMouseX = std::int32_t(std::floor(X));
        LastMouseY = std::int32_t(std::floor(Y));
    }
};

} // namespace core
