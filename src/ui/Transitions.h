#pragma once
// The numbered transition effects of the image box: a pure renderer that draws
// one frame of the change from one picture to another.
//
// Effect numbers: 0 is no effect (the new picture at once); 1 to 101 are the
// catalogue below, kept as one table in Transitions.cpp:
//
//    1-8   wipe        new picture swept in from left, right, top, bottom and
//                      the four corners
//    9-12  blinds      horizontal / vertical slats, from the slat edge or centre
//   13-20  cover       new picture slides in over the old (8 directions)
//   21-23  fade        cross-dissolve, through black, through white
//   24-25  checkerboard  across, down
//   26-29  dissolve    random blocks, random rows, soft dissolve (28: every
//                      block fades in on its own), random columns
//   30-33  push        new picture pushes the old out (4 directions)
//   34-39  bars        interlaced, staircase and random-order bars
//   40-43  split       horizontal in / out, vertical in / out
//   44-49  iris        box, circle, diamond; out and in
//   50-53  tiles       tiles grow in random, diagonal, row and column order
//   54-61  uncover     old picture slides away (8 directions)
//   62-65  zoom        new grows from the centre, old shrinks into it, new
//                      grows from the top-left, old zooms through
//   66-73  clock       clock wipes, two and four blades, fans
//   74-77  spiral      tiles in a square spiral, inwards and outwards
//   78-81  stretch     new picture stretched in from an edge
//   82-85  squeeze     old picture squeezed out as the new stretches in
//   86-87  flip        card flips about the vertical / horizontal axis
//   88-91  soft wipe   a wipe with a soft edge (4 directions)
//   92-93  drip        strips of the new picture run down / up
//   94-95  diagonal blinds
//   96-97  diagonal split
//   98-101 page        98 page peeled forward from the bottom-right corner,
//                      99 peeled from the top-right corner, 100 a page falling
//                      back down over the top edge (previous month), 101 the
//                      page flipped up over the top edge (next month)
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

enum class TransitionFamily {
    None,
    Wipe,
    Blinds,
    Cover,
    Fade,
    Checkerboard,
    Dissolve,
    Push,
    Bars,
    Split,
    Iris,
    Tiles,
    Uncover,
    Zoom,
    Clock,
    Spiral,
    Stretch,
    Squeeze,
    Flip,
    SoftWipe,
    Drip,
    DiagonalBlinds,
    DiagonalSplit,
    Page,
};

struct TransitionInfo {
    TransitionFamily family;
    int variant;
    const char* name;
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
void RenderTransition(int effect, int param1, int param2, const QImage& from, const QImage& to,
                      double progress, QImage& out);

} // namespace ui
