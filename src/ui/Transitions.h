#pragma once
// The numbered transition effects of the image box: a pure renderer that draws
// one frame of the change from one picture to another.
//
// Effect numbers: 0 is no effect (the new picture at once); 1 to 101 run in
// order through the variants of the families in the table of Transitions.cpp
// (bench/transitions prints them with their numbers and names).
//
// The two parameters:
//   param1  duration in quarter seconds (250 ms each); values below 1 count as
//           1, above 40 as 40. 3 gives 0.75 s, 5 gives 1.25 s.
//   param2  grain: how finely the picture is cut. Blinds, bars, checkerboard
//           and tile effects cut the width into param2 pieces (twice that for
//           spirals, four times for drips); dissolves use blocks of
//           width / (4 * param2) pixels (width / (8 * param2) for the soft
//           dissolve). Values below 1 count as 1, above 64 as 64. Effects
//           without pieces ignore it.
#include <QImage>

namespace ui {

struct TransitionInfo {
    const char* family; // "wipe", "dissolve", "page", ...
    int variant;        // 0, 1, ... within the family
    const char* name;   // "wipe from left", ...
};

inline constexpr int kTransitionCount = 101;

// The catalogue entry of an effect number; numbers outside 0..101 give the
// entry of effect 0 (no effect).
const TransitionInfo& TransitionAt(int effect);

// How long the effect runs; 0 for effect 0 and unknown numbers.
int TransitionDurationMs(int effect, int param1, int param2);

// Draws the frame at progress (0 = from, 1 = to, clamped) into out. from and
// to should have out's size; with the same 32-bit format as out the frame is
// drawn without conversion and the end frames are exact copies. A null out is
// allocated at to's size. Nothing else is allocated per frame.
//
// held says what out holds: kNothingHeld, or the progress of the frame of
// this same run (effect, parameters, from and to) drawn into out last (0:
// the old picture). Effects whose frames differ little from one another then
// draw only what changed since; every frame is the same as drawn whole.
inline constexpr double kNothingHeld = -1;
void RenderTransition(int effect, int param1, int param2, const QImage& from, const QImage& to,
                      double progress, QImage& out, double held = kNothingHeld);

} // namespace ui
