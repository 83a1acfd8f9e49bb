#include "core/SoundCues.h"

#include "core/Installation.h"

namespace core {

SoundCues::SoundCues(const SoundDeviceFactory& makeDevice)
    : mciAudio(makeDevice()), mciNikon(makeDevice()), mciDrop(makeDevice()) {}

void SoundCues::OpenClickSound(const std::string& installDir) {
    mciAudio.SetFileName(DataFilePath(installDir, kClickWave));
    mciAudio.Command("OPEN");
}

void SoundCues::PlayClick() {
    mciAudio.Command("PREV");
    mciAudio.SetWait(true);
    mciAudio.Command("PLAY");
}

void SoundCues::PlayClickFromHere() {
    mciAudio.SetWait(true);
    mciAudio.Command("PLAY");
}

void SoundCues::SetCameraFile(const std::string& installDir) {
    mciNikon.SetFileName(DataFilePath(installDir, kCameraWave));
    mciNikon.Command("OPEN");
}

void SoundCues::PlayCamera() {
    mciNikon.Command("PREV");
    mciNikon.Command("PLAY");
}

void SoundCues::OpenDropSound(const std::string& installDir) {
    mciDrop.SetFileName(DataFilePath(installDir, kDropWave));
    mciDrop.Command("OPEN");
}

void SoundCues::PlayDrop() {
    mciDrop.SetWait(true);
    mciDrop.Command("PLAY");
    mciDrop.Command("PREV");
}

void SoundCues::CloseDropSound() {
    mciDrop.Close();
}

} // namespace core
