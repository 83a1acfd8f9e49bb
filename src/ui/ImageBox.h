#pragma once
// The image box with numbered transition effects: shows one picture (scaled
// to the box, at its own size from the top-left, or tiled), changes pictures
// through the effect set with SetEffect (see ui/Transitions.h), and offers the
// click, press and drag-and-drop hooks of the saver and the editor.
//
// A picture that cannot be loaded shows as a dark grey face with a thin
// lighter border (the "missing picture"); Picture() is then null. A box that
// takes the keyboard focus (its owner's choice) shows the dotted focus mark.
#include "ui/FrameTimer.h"

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QMimeData>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ui {

class ImageBox : public QWidget {
    Q_OBJECT
public:
    // MIME type of a dragged box; the data names the box within this process.
    static constexpr const char* kCellMime = "application/x-tessera-cell";

    explicit ImageBox(QWidget* parent = nullptr);
    ~ImageBox() override;

    // What a drag of this box carries (the caller owns it).
    QMimeData* MakeDragData() const;
    // The box of this process that made the drag data, or null (another
    // program's data, or a box that is gone).
    static ImageBox* SourceOf(const QMimeData* data);

    // Loads a picture file (at a stored path) and changes to it
    // through the current effect. False when it cannot be read: the box then
    // changes to the missing picture.
    bool LoadPicture(const std::string& storedPath);
    // Before a picture decoded elsewhere comes (ShowLoadedPicture): ends the
    // effect under way and lets the picture behind the frame shown go.
    void AwaitPicture();
    // The pixels a picture covers in the box (its size at the screen's pixel
    // ratio): what LoadPicture asks LoadPictureFile for.
    QSize PicturePixels() const;
    // Changes to a picture that LoadPictureFile gave for PicturePixels (one
    // decoded on a thread), as LoadPicture does: false, and the missing picture,
    // for a null one.
    bool ShowLoadedPicture(QImage picture);
    // The same from memory; a null image gives the missing picture.
    void SetPicture(const QImage& picture);
    // Changes to no picture (the box's background colour) through the effect.
    void Clear();
    QImage Picture() const { return picture_; }

    // On: the picture is scaled to the box. Off: drawn at its own size from
    // the top-left, the rest of the box in the background colour.
    void SetFill(bool fill);
    bool Fill() const { return fill_; }
    // Off, each pixel of a picture of the stored file's size is drawn at this
    // many logical pixels (1 unless the box is part of a scaled window).
    void SetScale(double scale);
    // On: the picture is repeated from the top-left corner over the box
    // (over the fill option).
    void SetTiled(bool tiled);
    bool Tiled() const { return tiled_; }

    void SetTag(const QString& tag) { tag_ = tag; }
    QString Tag() const { return tag_; }
    // A border around the box (of width pixels inside its edge), or none.
    void SetBorderColour(std::optional<QColor> colour, int width = 1);
    std::optional<QColor> BorderColour() const { return border_; }

    // Effect for the following picture changes (0: none).
    void SetEffect(int number, int param1, int param2);
    int Effect() const { return effect_; }
    int Param1() const { return param1_; }
    int Param2() const { return param2_; }

    // The owner's change flag; the box only keeps it.
    void SetChanged(bool changed) { changed_ = changed; }
    bool Changed() const { return changed_; }

    bool EffectRunning() const { return timer_.IsActive(); }
    // Jumps a running effect to its end picture.
    void FinishEffect();

    // Press and move starts a drag of this box's tag.
    void SetDragSource(bool on) { dragSource_ = on; }
    bool DragSource() const { return dragSource_; }
    // Accepts boxes dragged from this program and reports them with Dropped.
    void SetDropTarget(bool on);

    // The frame being shown (the picture as the box draws it, without border);
    // null until the box's first change.
    QImage Frame() const { return frame_; }
    // Where a running effect draws each of its frames: an RGB32 picture of
    // the frame's size in pixels from whoever shows the frames, so that a
    // frame goes to the screen with no copy (null: the box's own, drawn
    // over from frame to frame). A picture over the same pixels as one given
    // earlier in the effect must still hold the frame drawn there last: the
    // next frame is drawn over it (whoever shows the frames may give out two
    // or more in turn, one on the screen while the next is drawn).
    using FrameBuffers = std::function<QImage(QSize)>;
    void SetFrameBuffers(FrameBuffers buffers) { frameBuffers_ = std::move(buffers); }

signals:
    void Clicked();
    void DoubleClicked();
    void MousePressed(QPoint position);
    void MouseReleased(QPoint position);
    // A box of this program was dropped here; source may be this box itself.
    void Dropped(ui::ImageBox* source);
    // The frame changed (a new picture, a step of the effect), for an owner
    // that shows the frame itself, the box hidden.
    void FrameChanged();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The state as the box draws it at its present size.
    QImage Compose() const;
    void ChangeTo(QImage picture, bool missing);
    void Recompose();
    // Repaints the box with the frame that changed, and says so.
    void ShowFrame();
    void Tick();
    // Draws the running effect's frame now into a buffer of FrameBuffers
    // or, without one, over the frame.
    void RenderFrame(double progress);
    void StartDrag();

    QImage picture_;
    bool missing_ = false;
    bool hasPicture_ = false; // false until the first change: the box is empty
    QImage frame_, fromFrame_, toFrame_;
    FrameBuffers frameBuffers_;
    bool fill_ = false, tiled_ = false, changed_ = false;
    double scale_ = 1;
    QString tag_;
    std::optional<QColor> border_;
    int borderWidth_ = 1;
    int effect_ = 0, param1_ = 5, param2_ = 5;
    FrameTimer timer_; // a frame of the running effect for each one displayed
    QElapsedTimer clock_;
    // The running effect, fixed when it starts.
    int runEffect_ = 0, runParam1_ = 0, runParam2_ = 0, durationMs_ = 0;
    double heldProgress_ = 0; // of the running effect's frame in frame_
    // The running effect's frames in the pictures given, each with its
    // progress; kept so that their pixels are not given out for another.
    std::vector<std::pair<QImage, double>> givenFrames_;
    quint64 serial_; // names the box in drag data
    bool dragSource_ = false;
    bool pressed_ = false;
    QPoint pressPosition_;
};

} // namespace ui
