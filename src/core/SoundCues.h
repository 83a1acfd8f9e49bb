#pragma once
// The program's three sound cues, each a player bound to a wave file of the
// data folder: the button click, the camera click of the saver and the drop
// sound of the editor. A cue whose player is not open makes no sound.
#include "core/SoundPlayer.h"

#include <functional>
#include <memory>
#include <string>

namespace core {

using SoundDeviceFactory = std::function<std::unique_ptr<SoundDevice>()>;

class SoundCues {
public:
    // Each player gets a device of its own from the factory.
    explicit SoundCues(const SoundDeviceFactory& makeDevice);

    // installDir ends with a separator, as the installation record gives it.
    void OpenClickSound(const std::string& installDir);
    // Rewinds and plays the click, holding the caller until it has ended.
    void PlayClick();
    // Plays the click from where it stands: silent after a complete click.
    void PlayClickFromHere();

    void SetCameraFile(const std::string& installDir);
    // The camera click from the start, without waiting, so that the saver's
    // motion goes on while it sounds.
    void PlayCamera();

    void OpenDropSound(const std::string& installDir);
    // Plays the drop in full, then rewinds it for the next drop.
    void PlayDrop();
    void CloseDropSound();

    SoundPlayer mciAudio;
    SoundPlayer mciNikon;
    SoundPlayer mciDrop;
};

} // namespace core
