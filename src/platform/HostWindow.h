#pragma once
// The window that XScreenSaver runs a screen saver in: it names it in the
// environment variable XSCREENSAVER_WINDOW (a decimal or 0x hexadecimal X
// window id), shows it full screen while the screen is saved and small in its
// settings' preview, and ends the saver with a signal.
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QSize>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr const char* kHostWindowVariable = "XSCREENSAVER_WINDOW";

// The window id of a decimal or 0x hexadecimal text; none for anything else
// (signs, spaces, other characters, 0, or more than 32 bits).
std::optional<std::uint32_t> ParseWindowId(std::string_view text);

struct HostWindow {
    std::uint32_t id = 0;
    QSize size; // in device pixels
};

// What XSCREENSAVER_WINDOW asks for: no host (unset or empty), a host that
// exists on the display and its size, or a one-line error for stderr.
struct HostLookup {
    std::optional<HostWindow> host;
    std::string error;
};
HostLookup FindHostWindow();

// Reports the host window's size changes and its end, from the display's
// events. Without an X11 display it reports nothing.
class HostWindowWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit HostWindowWatch(std::uint32_t id, QObject* parent = nullptr);
    ~HostWindowWatch() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void Resized(QSize devicePixels);
    void Gone();

private:
    std::uint32_t id_;
};

} // namespace platform
