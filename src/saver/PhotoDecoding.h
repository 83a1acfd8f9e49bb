#pragma once
// A photo of the saver decoded on a thread of its own. The first one is
// decoded while the program starts: its path is known once the start-up
// files are read, the size it is decoded for once the display is open, and
// the decoding starts as soon as both are known, while the saver window is
// being made and shown. The thread touches nothing of Qt's before it has the
// size: Qt's plugins must not be looked for while the application object is
// being made. The floating saver decodes each later photo so too, while its
// photo goes on moving.
#include "core/AppState.h"

#include <QImage>
#include <QSize>
#include <atomic>
#include <future>
#include <optional>
#include <string>

namespace saver {

class PhotoDecoding {
public:
    PhotoDecoding();
    // Waits for a decoding under way; one that is still waiting for its path
    // or size ends at once.
    ~PhotoDecoding() = default;
    PhotoDecoding(const PhotoDecoding&) = delete;
    PhotoDecoding& operator=(const PhotoDecoding&) = delete;

    // What to decode, each given once, from any thread: the stored path and
    // the pixels it is to cover (ui::LoadPictureFile). An empty path or size
    // means that nothing is decoded.
    void SetPath(std::string path);
    void SetPixels(QSize pixels);

    // The picture, once decoded (waiting for it), when it was decoded for
    // this path and these pixels; nothing otherwise, and at every later call.
    // What was not given by then counts as empty.
    std::optional<QImage> Take(const std::string& path, QSize pixels);
    // Whether Take would not wait.
    bool Ready() const;

private:
    struct Decoded {
        std::string path;
        QSize pixels;
        QImage picture;
    };
    // Declared before the promises: these go first, and a thread still
    // waiting for one of them ends before the future is waited for.
    std::future<Decoded> decoded_;
    std::promise<std::string> path_;
    std::promise<QSize> pixels_;
    std::atomic<bool> pathGiven_ = false, pixelsGiven_ = false;
};

// The photos the centred and floating saver shows in turn: the saver's
// arrangement, else every photo; numbered from 1.
int SaverPhotoCount(const core::AppState& state);
const std::string& SaverPhotoPath(const core::AppState& state, int number);
// The photo those modes show first; empty in the other modes or without photos.
std::string FirstPhotoPath(const core::AppState& state);
// The pixels of the photo box of the saver window over the whole primary
// screen, at the scale setting.
QSize FirstPhotoPixels(core::SaverScale scale);

} // namespace saver
