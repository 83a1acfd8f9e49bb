#include "platform/sound/QtSoundDevice.h"

#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QTimer>

#include <utility>

namespace platform {

namespace {

// How often the output's play position is read while it plays the last samples.
constexpr std::chrono::milliseconds kOutputPoll{2};

} // namespace

QtSoundDevice::QtSoundDevice() {
    thread.setObjectName("tessera-sound");
}

QtSoundDevice::~QtSoundDevice() {
    if (!worker) return;
    {
        std::lock_guard lock(mutex);
        ++generation; // plays still queued do nothing
    }
    // The sink belongs to the sound thread: end it there, then end the thread.
    QMetaObject::invokeMethod(
        worker, [this] { DropSink(); }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    delete worker;
}

bool QtSoundDevice::Open(const core::WaveData& wave) {
    Stop();
    open = Sound{};
    if (wave.sampleRate <= 0 || wave.channels <= 0 || wave.samples.empty()) return false;
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull()) return false;
    QAudioFormat format;
    format.setSampleRate(wave.sampleRate);
    format.setChannelCount(wave.channels);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!output.isFormatSupported(format)) return false;
    open.output = output;
    open.format = format;
    open.pcm = QByteArray(reinterpret_cast<const char*>(wave.samples.data()),
                          qsizetype(wave.samples.size() * sizeof(std::int16_t)));
    if (!worker) {
        worker = new QObject;
        worker->moveToThread(&thread);
        thread.start();
    }
    return true;
}

void QtSoundDevice::Start(std::int64_t fromFrame) {
    if (!worker || open.pcm.isEmpty()) return;
    unsigned started = 0;
    {
        std::lock_guard lock(mutex);
        started = ++generation;
        playing = true;
        const std::int64_t frames = open.pcm.size() / open.format.bytesPerFrame() - fromFrame;
        soundEnd = std::chrono::steady_clock::now() +
                   std::chrono::milliseconds(frames * 1000 / open.format.sampleRate());
    }
    QMetaObject::invokeMethod(
        worker, [this, sound = open, fromFrame, started] { Play(sound, fromFrame, started); },
        Qt::QueuedConnection);
}

// A fresh sink for every play: the signals of an earlier one can then only
// carry an earlier generation, which Finish ignores.
void QtSoundDevice::Play(const Sound& sound, std::int64_t fromFrame, unsigned started) {
    DropSink();
    {
        std::lock_guard lock(mutex);
        if (started != generation) return; // stopped or started again meanwhile
    }
    buffer = new QBuffer(worker);
    buffer->setData(sound.pcm);
    buffer->open(QIODevice::ReadOnly);
    buffer->seek(qint64(fromFrame) * sound.format.bytesPerFrame());
    const qint64 length = sound.format.durationForBytes(qint32(buffer->bytesAvailable()));
    sink = new QAudioSink(sound.output, sound.format, worker);
    QObject::connect(sink, &QAudioSink::stateChanged, worker,
                     [this, started, length](QAudio::State s) {
                         // Idle: all samples taken. Stopped: an error (or a stop).
                         if (s == QAudio::IdleState) WaitForOutput(started, length);
                         if (s == QAudio::StoppedState) Finish(started, true);
                     });
    sink->start(buffer);
    if (sink->state() == QAudio::StoppedState) Finish(started, true);
}

// The output plays what the sink handed it for up to its buffer's length
// after the sink went idle; deleting the sink sooner would cut the sound off.
// Its play position says when the last sample has been played. Should a
// backend's position never get there, the buffer's length twice over ends it.
void QtSoundDevice::WaitForOutput(unsigned started, qint64 length) {
    if (drain) return;
    const auto giveUp =
        std::chrono::steady_clock::now() +
        2 * std::chrono::microseconds(sink->format().durationForBytes(qint32(sink->bufferSize())));
    drain = new QTimer(worker);
    drain->setTimerType(Qt::PreciseTimer);
    QObject::connect(drain, &QTimer::timeout, worker, [this, started, length, giveUp] {
        if (sink->processedUSecs() < length && std::chrono::steady_clock::now() < giveUp) return;
        drain->stop();
        Finish(started, false);
    });
    drain->start(kOutputPoll);
}

void QtSoundDevice::Finish(unsigned finished, bool failed) {
    std::lock_guard lock(mutex);
    if (finished != generation) return;
    playing = false;
    if (failed) soundEnd = std::chrono::steady_clock::now(); // nothing more will be heard
    idle.notify_all();
}

bool QtSoundDevice::WaitIdle(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock lock(mutex);
    if (!idle.wait_until(lock, deadline, [this] { return !playing; })) return false;
    // A backend whose play position runs ahead cannot end the sound before
    // its length after Start, unless it is stopped or started again meanwhile.
    const unsigned waited = generation;
    idle.wait_until(lock, std::min(deadline, soundEnd), [&] { return generation != waited; });
    return true;
}

void QtSoundDevice::Stop() {
    if (!worker) return;
    {
        std::lock_guard lock(mutex);
        ++generation;
        playing = false;
        soundEnd = std::chrono::steady_clock::now();
        idle.notify_all();
    }
    QMetaObject::invokeMethod(
        worker, [this] { DropSink(); }, Qt::QueuedConnection);
}

void QtSoundDevice::DropSink() {
    // All three are cleared before any is deleted: a sink's destructor runs
    // this thread's pending events, which may be a later play or a stop.
    QTimer* oldDrain = std::exchange(drain, nullptr);
    QAudioSink* oldSink = std::exchange(sink, nullptr);
    QBuffer* oldBuffer = std::exchange(buffer, nullptr);
    delete oldDrain;
    delete oldSink; // before the buffer it reads
    delete oldBuffer;
}

std::unique_ptr<core::SoundDevice> MakeQtSoundDevice() {
    return std::make_unique<QtSoundDevice>();
}

} // namespace platform
