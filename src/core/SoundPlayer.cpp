/*
 * Turns commands into calls on the sound device and keeps the play position itself, in frames.
 * Open reads and parses the file, then hands the wave to the device. Play gives the device a start
 * frame. If any step of Open fails, the player stays closed and Play does nothing.
 */
#include "core/SoundPlayer.h"

#include "core/HostFile.h"
#include "core/HostPath.h"

namespace core {

SoundPlayer::SoundPlayer(std::unique_ptr<SoundDevice> device) : device(std::move(device)) {}

SoundPlayer::~SoundPlayer() {
    Close();
}

void SoundPlayer::Command(SoundCommand command) {
    // Taken and cleared before the command runs, so a wait set before Prev never reaches a later
    // Play.
    const bool waitForEnd = wait;
    wait = false;
    switch (command) {
    case SoundCommand::Open:
        Open();
        break;
    case SoundCommand::Prev:
        position = 0;
        break;
    case SoundCommand::Play:
        Play(waitForEnd);
        break;
    }
}

void SoundPlayer::Open() {
    Close();
    if (!device) return;
    const std::optional<Bytes> bytes = ReadFileBytes(HostPath(fileName));
    if (!bytes) return;
    const std::optional<WaveData> wave = ParseWave(*bytes);
    if (!wave || wave->sampleRate <= 0 || wave->Frames() == 0) return;
    if (!device->Open(*wave)) return;
    open = true;
    sampleRate = wave->sampleRate;
    length = wave->Frames();
}

void SoundPlayer::Close() {
    // open is true only with a device present, so this call needs no null check.
    if (open) device->Stop();
    open = false;
    sampleRate = 0;
    length = 0;
    position = 0;
}

void SoundPlayer::Play(bool waitForEnd) {
    if (!open || position >= length) return;
    const std::int64_t from = position;
    // The position is at the end as soon as the sound is started: that is
    // where a completed play leaves it, and nothing reads it in between.
    position = length;
    device->Start(from);
    if (!waitForEnd) return;
    // Rounded up to whole milliseconds: one frame at 22050 Hz gives 23049 / 22050 = 1, not 0.
    const std::chrono::milliseconds remaining{((length - from) * 1000 + sampleRate - 1) /
                                              sampleRate};
    if (!device->WaitIdle(remaining + kWaitMargin)) device->Stop();
}

} // namespace core
