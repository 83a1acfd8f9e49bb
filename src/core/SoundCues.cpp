/*
 * Drives three separate players, one for each cue, by sending them commands. Each cue's Open step
 * has to come before its play, as it loads the wave file. A finished play leaves its player at the
 * end of the sound, so a replay needs a rewind, either before the play or after it.
 */
#include "core/SoundCues.h"

#include "core/Installation.h"

namespace core {

SoundCues::SoundCues(const SoundDeviceFactory& makeDevice)
    : mciAudio(makeDevice()), mciNikon(makeDevice()), mciDrop(makeDevice()) {}

void SoundCues::OpenClickSound(const std::string& installDir) {
    mciAudio.SetFileName(DataFilePath(installDir, kClickWave));
    mciAudio.Command(SoundCommand::Open);
}

void SoundCues::PlayClick() {
    mciAudio.Command(SoundCommand::Prev);
    // Set after the rewind, because every command uses up the wait flag.
    mciAudio.SetWait(true);
    mciAudio.Command(SoundCommand::Play);
}

void SoundCues::PlayClickFromHere() {
    mciAudio.SetWait(true);
    mciAudio.Command(SoundCommand::Play);
}

void SoundCues::SetCameraFile(const std::string& installDir) {
    mciNikon.SetFileName(DataFilePath(installDir, kCameraWave));
    mciNikon.Command(SoundCommand::Open);
}

void SoundCues::PlayCamera() {
    mciNikon.Command(SoundCommand::Prev);
    mciNikon.Command(SoundCommand::Play);
}

void SoundCues::OpenDropSound(const std::string& installDir) {
    mciDrop.SetFileName(DataFilePath(installDir, kDropWave));
    mciDrop.Command(SoundCommand::Open);
}

void SoundCues::PlayDrop() {
    mciDrop.SetWait(true);
    mciDrop.Command(SoundCommand::Play);
    // The first drop needs no rewind, since opening leaves the position at 0.
    mciDrop.Command(SoundCommand::Prev);
}

void SoundCues::CloseDropSound() {
    mciDrop.Close();
}

} // namespace core
