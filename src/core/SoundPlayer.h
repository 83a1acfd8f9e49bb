#pragma once
// A sound player bound to one wave file, in the manner of a multimedia
// control: Open loads the assigned file, Prev rewinds, Play plays from the
// current position to the end. The audio itself goes to a SoundDevice,
// which plays on a thread of its own, so a caller held in wait mode does not
// stop the sound.
#include "core/Wave.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace core {

// Where the samples go. Start returns at once and the device plays on by
// itself; WaitIdle holds the calling thread until the sound has played out.
class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // Takes the sound to play. False when this sound cannot be played here.
    virtual bool Open(const WaveData& wave) = 0;
    // Plays from the frame to the end; a sound still playing is cut off first.
    virtual void Start(std::int64_t fromFrame) = 0;
    // Blocks until the sound started last has ended, or at most limit.
    // False when the limit ran out first.
    virtual bool WaitIdle(std::chrono::milliseconds limit) = 0;
    virtual void Stop() = 0;
};

// The commands of the player, named as the multimedia control's.
enum class SoundCommand { Open, Prev, Play };

class SoundPlayer {
public:
    // A player without a device (null) is always silent.
    explicit SoundPlayer(std::unique_ptr<SoundDevice> device);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // The wave file, as a stored path; read at Open.
    void SetFileName(std::string storedPath) { fileName = std::move(storedPath); }
    // Wait mode for the next command only: with it on, Play returns when the
    // sound has ended.
    void SetWait(bool on) { wait = on; }
    void Command(SoundCommand command);
    // Closes the device; later commands other than Open are silent.
    void Close();

    bool IsOpen() const { return open; }
    // The play position and the length of the open sound, in frames.
    std::int64_t Position() const { return position; }
    std::int64_t Length() const { return length; }

    // How much longer than the sound a waiting Play holds the caller at
    // most, so that a device that stalls cannot hang the program.
    static constexpr std::chrono::milliseconds kWaitMargin{500};

private:
    void Open();
    void Play(bool waitForEnd);

    std::unique_ptr<SoundDevice> device;
    std::string fileName;
    bool wait = false;
    bool open = false;
    int sampleRate = 0;
    std::int64_t length = 0;
    std::int64_t position = 0;
};

} // namespace core
