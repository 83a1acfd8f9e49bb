#pragma once
// One run of the program: the process-wide records that start-up reads and
// the services every window needs (sound cues, random source, clock). Each
// window's constructor takes the session; a test builds a fresh one with
// services of its own.
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Random.h"
#include "core/SoundCues.h"

namespace core {

struct Session : AppState {
    Session(SoundCues& cues, RandomSource& random, Clock& clock)
        : cues(cues), random(random), clock(clock) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    SoundCues& cues;
    RandomSource& random;
    Clock& clock;
};

} // namespace core
