#pragma once
// Drawing into a window of an X11 display by the X server itself: pictures
// kept in the server are copied into the window, and areas filled, by
// requests that need no answer and send no events back, written out together
// by Flush. For a window that changes at every displayed frame: the program
// and the server each wake once a frame, and no picture crosses between them
// but the ones that change.
//
// On a display of this machine the picture lies in memory shared with the
// server (MIT-SHM), which reads it from there at each copy: a new picture
// costs one copy into that memory, and nothing crosses the connection.
// Elsewhere (a display over the network, a server without the extension)
// the picture goes through the connection into a pixmap of the server.
//
// The window's own painting (Qt's) knows nothing of what is drawn here; the
// caller paints the same state there whenever Qt paints.
// All positions and sizes are in the window's device pixels.
#include "platform/WindowCanvas.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QWindow>
#include <cstdint>
#include <memory>
#include <optional>

struct xcb_connection_t;

namespace platform {

class ServerCanvas : public WindowCanvas {
public:
    // A canvas over a window that has its native window; unavailable (see
    // Available) on a display other than X11, or for a window whose pixels
    // are not 24-bit true colour as Qt's images hold them.
    // Plain sends pictures through the connection even where memory could
    // be shared (to compare the two).
    enum class Transfer { Shared, Plain };
    explicit ServerCanvas(QWindow& window, Transfer transfer = Transfer::Shared);
    ~ServerCanvas() override;
    ServerCanvas(const ServerCanvas&) = delete;
    ServerCanvas& operator=(const ServerCanvas&) = delete;

    bool Available() const { return gc_ != 0; }
    // Whether pictures reach the server through shared memory.
    bool SharesMemory() const { return shared_; }

    // The pictures and the surface live in the server.
    void SetPicture(const QImage& picture) override;
    void DrawPicture(QPoint at) override;
    QImage PictureBuffer(QSize size) override;
    void Fill(const QRect& area, QRgb colour) override;
    void MakeSurface(QSize size, QRgb colour) override;
    void FillSurface(const QRect& area, QRgb colour) override;
    void ShowSurface(const QRect& area) override;
    // Sends the requests made since the last Flush.
    void Flush() override;

private:
    // This process's hold on the shared memory, for the canvas and each
    // picture over it: the memory goes with the last of them.
    struct Mapping {
        explicit Mapping(std::uint8_t* at) : pixels(at) {}
        ~Mapping();
        Mapping(const Mapping&) = delete;
        Mapping& operator=(const Mapping&) = delete;
        std::uint8_t* const pixels;
    };
    // Memory shared with the server of a picture's size (a segment). False
    // where the server cannot attach it.
    bool MakeSegment(QSize size);
    void FreeSegment();
    // Waits until the server has read the picture in the segment for the
    // last time, before another goes there.
    void WaitUntilRead();
    void SharePicture(const QImage& pixels);
    void SetColour(QRgb colour);
    void Upload(std::uint32_t target, const QImage& image);
    void Copy(std::uint32_t from, const QRect& area, QPoint to);
    void FillOn(std::uint32_t target, const QRect& area, QRgb colour);

    xcb_connection_t* c_ = nullptr;
    std::uint32_t window_ = 0, gc_ = 0, picture_ = 0, surface_ = 0;
    std::uint8_t depth_ = 0;
    QSize pictureSize_, surfaceSize_;
    bool shared_ = false;
    std::uint32_t segment_ = 0; // the server's name for it
    std::shared_ptr<Mapping> memory_;
    QSize segmentSize_;
    bool kept_ = false;        // the segment holds the picture kept
    bool fresh_ = false;       // not copied into the window yet
    bool unconfirmed_ = false; // copied since readBy_ was sent
    // A request that the server answers after its last copy from the
    // segment so far; none once the answer is in.
    std::optional<unsigned> readBy_;
    std::optional<QRgb> colour_; // the foreground colour of gc_
};

} // namespace platform
