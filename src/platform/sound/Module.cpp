// The entry of the sound module, libtessera_sound.so: Qt Multimedia and the
// sound libraries under it load with the module, when the first sound opens,
// instead of with the program.
#include "platform/sound/QtSoundDevice.h"

extern "C" Q_DECL_EXPORT core::SoundDevice* tessera_make_sound_device() {
    return platform::MakeQtSoundDevice().release();
}
