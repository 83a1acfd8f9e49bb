/*
 * Chooses a canvas by building it and asking Available, so that a refusal ends as null; seldom
 * changing pictures get the server canvas or none, others try it first and then the surface
 * canvas.
 */
#include "platform/WindowCanvas.h"

#include "platform/ServerCanvas.h"
#include "platform/SurfaceCanvas.h"

namespace platform {

namespace {
template <class Canvas, class... Options>
std::unique_ptr<WindowCanvas> IfAvailable(QWindow& window, Options... options) {
    auto canvas = std::make_unique<Canvas>(window, options...);
    if (!canvas->Available()) return nullptr;
    return canvas;
}
} // namespace

std::unique_ptr<WindowCanvas> MakeWindowCanvas(QWindow& window, PictureChanges changes) {
    if (changes == PictureChanges::Seldom)
        return IfAvailable<ServerCanvas>(window, ServerCanvas::Transfer::Plain);
    if (auto canvas = IfAvailable<ServerCanvas>(window)) return canvas;
    return IfAvailable<SurfaceCanvas>(window);
}

} // namespace platform
