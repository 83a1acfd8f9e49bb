#pragma once
// The rules of the photo display: the centred place, the photo sequence, the
// random effect of a photo change, and the floating photo's movement with its
// bounces and acceleration. Positions and sizes in twips.
#include "core/Positions.h"
#include "core/Random.h"

#include <cstdint>

namespace core {

// The diagonal that the floating photo travels along, by the design's numbers.
enum class Diagonal : std::int16_t { RightDown = 1, RightUp = 2, LeftDown = 3, LeftUp = 4 };

struct FloatState {
    std::int32_t left = 1, top = 1;
    Diagonal FloatDirection = Diagonal::RightDown;
    std::int16_t SpeedRising = 0;
    std::int16_t FloatSpeed = 5;
};

// Left = round(W / 2) - w / 2 and Top = H / 2 - round(h) / 2, each rounded,
// halves to even.
TwipsPoint CentrePhoto(TwipsSize window, TwipsSize box);

// The number of the photo after photoIndex in a sequence of count entries,
// wrapping to 1 (count at least 1).
int NextPhotoNumber(int photoIndex, int count);

struct EffectChoice {
    int effect, param1, param2;
};
// The parameters the saver runs an effect with: the finer-grained effects
// (9 to 12, 24, 25, 37 to 39 and 50) get 3 and 10, every other one 5 and 5.
EffectChoice EffectWithParameters(int effect);
// A random effect from 1 to 101 with the parameters that suit it.
EffectChoice ChooseEffect(RandomSource& random);

// One movement tick: the vertical edge is tested first, then the horizontal
// one, both with the direction of the tick's start, so a corner takes the
// horizontal result and runs the bounce step twice.
void MovementTick(FloatState& state, TwipsSize box, TwipsSize window, bool acceleration);

// The speed swing at a bounce (only with acceleration on).
void BounceStep(FloatState& state, bool acceleration);

} // namespace core
