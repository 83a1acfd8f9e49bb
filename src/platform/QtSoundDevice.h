#pragma once
// The sound device of the players on Qt Multimedia: an audio sink on the
// default output, created and fed on a thread of its own, so that the sound
// goes on while the window thread waits for it. Without an output device
// every sound is silent.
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
    // The sink of that generation has ended: played out, or failed.
    void Finish(unsigned generation, bool failed);

    QThread thread;
    Sound open; // on the caller's thread; handed to the sound thread by value
    // On the sound thread: the worker owns the sink playing and its buffer.
    QObject* worker = nullptr;
    QAudioSink* sink = nullptr;
    QBuffer* buffer = nullptr;

    std::mutex mutex;
    std::condition_variable idle;
    unsigned generation = 0; // of the latest Start or Stop
    bool playing = false;    // the sink still takes samples
    // When the sound started last ends at the output, which plays its own
    // buffer on after the sink has taken the last samples.
    std::chrono::steady_clock::time_point soundEnd;
};

// The device factory of the program's sound cues.
std::unique_ptr<core::SoundDevice> MakeQtSoundDevice();

} // namespace platform
