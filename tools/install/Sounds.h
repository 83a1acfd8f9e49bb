#pragma once
// The three wave cues of the data folder, synthesized: 16-bit mono 22050 Hz.
#include "core/Wave.h"

namespace install {

inline constexpr int kSoundRate = 22050;

core::WaveData ClickSound();  // a short button click, about 30 ms
core::WaveData CameraSound(); // a camera shutter, about 250 ms
core::WaveData DropSound();   // a soft thud, about 150 ms

} // namespace install
