#include "platform/WindowCanvas.h"

#include "platform/ServerCanvas.h"
#include "platform/SurfaceCanvas.h"

namespace platform {

namespace {
template <class Canvas> std::unique_ptr<WindowCanvas> IfAvailable(QWindow& window) {
    auto canvas = std::make_unique<Canvas>(window);
    if (!canvas->Available()) return nullptr;
    return canvas;
}
} // namespace

std::unique_ptr<WindowCanvas> MakeWindowCanvas(QWindow& window) {
    if (auto canvas = IfAvailable<ServerCanvas>(window)) return canvas;
    return IfAvailable<SurfaceCanvas>(window);
}

} // namespace platform
