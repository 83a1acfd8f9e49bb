#pragma once
// The program's sound devices. Qt Multimedia and the sound libraries under it
// take a quarter of the program's loading time, and a saver without camera
// clicks never plays a sound; so they live in a module of their own,
// libtessera_sound.so, loaded when the first sound opens. Without the module
// every sound is silent, and one line on stderr says why.
#include "core/SoundPlayer.h"

#include <QStringList>
#include <memory>

namespace platform {

inline constexpr const char* kSoundModuleEntry = "tessera_make_sound_device";

// Where the module is looked for: beside the program (a build tree), then in
// the installation's private folder for it, found from the program's bin
// folder (lib/<architecture>/tessera).
QStringList SoundModulePaths();

// The device factory of the program's sound cues: each device loads the
// module, once for the whole run, when a sound first opens on it.
std::unique_ptr<core::SoundDevice> MakeSoundDevice();
// The same with the module looked for at the given paths only.
std::unique_ptr<core::SoundDevice> MakeSoundDeviceFrom(const QStringList& modulePaths);

} // namespace platform
