#pragma once
// The sound device of the players on Qt Multimedia: an audio sink on the
// default output, created and fed on a thread of its own, so that the sound
// goes on while the window thread waits for it. A sound has ended when the
// output's play position has reached its end, which is well after the sink
// has taken its last samples. Without an output device every sound is silent.
#include "core/SoundPlayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QByteArray>
#include <QThread>

#include <condition_variable>
#include <memory>
#include <mutex>

class QAudioSink;
class QBuffer;
class QObject;
class QTimer;

namespace platform {

class QtSoundDevice final : public core::SoundDevice {
public:
    QtSoundDevice();
    ~QtSoundDevice() override;

    // False when there is no output device or it cannot take the sound's format.
    bool Open(const core::WaveData& wave) override;
    void Start(std::int64_t fromFrame) override;
    bool WaitIdle(std::chrono::milliseconds limit) override;
    void Stop() override;

private:
    struct Sound {
        QAudioDevice output;
        QAudioFormat format;
        QByteArray pcm;
    };
    void Play(const Sound& sound, std::int64_t fromFrame, unsigned generation);
    // The sink has taken every sample: polls the output's play position
    // until it has reached the sound's length (in microseconds).
    void WaitForOutput(unsigned generation, qint64 length);
    // The sound of that generation has ended: played out, or failed.
    void Finish(unsigned generation, bool failed);
    // Ends the sink playing, if any.
    void DropSink();

    QThread thread;
    Sound open; // on the caller's thread; handed to the sound thread by value
    // On the sound thread: the worker owns the sink playing, its buffer and
    // the timer that polls the output once the sink has taken every sample.
    QObject* worker = nullptr;
    QAudioSink* sink = nullptr;
    QBuffer* buffer = nullptr;
    QTimer* drain = nullptr;

    std::mutex mutex;
    std::condition_variable idle;
    unsigned generation = 0; // of the latest Start or Stop
    bool playing = false;    // the output has not played the sound out yet
    // The earliest the sound started last can end: its length after Start.
    std::chrono::steady_clock::time_point soundEnd;
};

// A device of its own for each player; the program loads this through
// platform::MakeSoundDevice (platform/SoundModule.h), the tests directly.
std::unique_ptr<core::SoundDevice> MakeQtSoundDevice();

} // namespace platform
