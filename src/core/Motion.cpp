/*
 * Works out where a photo sits, which one comes next, which effect brings it in and how a floating
 * one travels. MovementTick moves the photo by FloatSpeed along FloatDirection, clamps it at the
 * window's edges and calls BounceStep for each edge hit. Position, direction and speed carry over
 * between ticks in the caller's FloatState.
 */
#include "core/Motion.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace core {

TwipsPoint CentrePhoto(TwipsSize window, TwipsSize box) {
    // Half the window is rounded before the box is taken off, so the result can differ from
    // rounding once: width 9601 and box 4230 give 4800, then 2685, not 2686.
    const std::int64_t halfW = RoundHalvesToEven(window.width);
    return {RoundHalvesToEven(2 * halfW - box.width),
            RoundHalvesToEven(std::int64_t(window.height) - box.height)};
}

int NextPhotoNumber(int photoIndex, int count) {
    const int next = photoIndex + 1;
    return next > count ? 1 : next;
}

EffectChoice EffectWithParameters(int effect) {
    static constexpr std::array kFineEffects{9, 10, 11, 12, 24, 25, 37, 38, 39, 50};
    if (std::find(kFineEffects.begin(), kFineEffects.end(), effect) != kFineEffects.end())
        return {effect, 3, 10};
    return {effect, 5, 5};
}

EffectChoice ChooseEffect(RandomSource& random) {
    return EffectWithParameters(random.Draw(101));
}

void BounceStep(FloatState& state, bool acceleration) {
    if (!acceleration) return;
    // Zero means the speed is climbing: from 5 it gains 5 a bounce up to 40, which sets the flag,
    // then falls back to 5, which clears it.
    if (state.SpeedRising == 0) {
        // A stored speed near the top of the 16-bit range stops there instead
        // of wrapping to a negative one, which would send the photo away.
        state.FloatSpeed = std::int16_t(std::min<int>(state.FloatSpeed + 5, INT16_MAX));
        if (state.FloatSpeed > 35) state.SpeedRising = 1;
    } else {
        state.FloatSpeed = std::int16_t(state.FloatSpeed - 5);
        if (state.FloatSpeed < 10) state.SpeedRising = 0;
    }
}

namespace {

Diagonal Along(bool right, bool down) {
    if (right) return down ? Diagonal::RightDown : Diagonal::RightUp;
    return down ? Diagonal::LeftDown : Diagonal::LeftUp;
}

} // namespace

void MovementTick(FloatState& state, TwipsSize box, TwipsSize window, bool acceleration) {
    const Diagonal d = state.FloatDirection;
    const std::int32_t s = state.FloatSpeed;
    const bool right = d == Diagonal::RightDown || d == Diagonal::RightUp;
    const bool down = d == Diagonal::RightDown || d == Diagonal::LeftDown;
    std::int32_t left = right ? state.left + s : state.left - s;
    std::int32_t top = down ? state.top + s : state.top - s;

    // Each bounce turns one way of the tick's start round, the other kept.
    if (down && top + box.height > window.height) {
        top = window.height - box.height;
        state.FloatDirection = Along(right, false);
        BounceStep(state, acceleration);
    } else if (!down && top < 0) {
        top = 0;
        state.FloatDirection = Along(right, true);
        BounceStep(state, acceleration);
    }
    if (right && left + box.width > window.width) {
        left = window.width - box.width;
        // Built from the starting direction, this overwrites a vertical turn: RightDown in the
        // bottom right corner ends as LeftDown, not LeftUp.
        state.FloatDirection = Along(false, down);
        BounceStep(state, acceleration);
    } else if (!right && left < 0) {
        left = 0;
        state.FloatDirection = Along(true, down);
        BounceStep(state, acceleration);
    }
    state.left = left;
    state.top = top;
}

} // namespace core
