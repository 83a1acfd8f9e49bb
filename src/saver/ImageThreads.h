#pragma once
// The threads that Qt's image work runs on in the saver.
namespace saver {

// Qt splits large image work (scaling, and drawing through a clip of many
// rows) across its global thread pool. At one change per displayed frame,
// waking the pool's threads costs more than the work itself, so the saver
// keeps the pool to one thread; its windows draw what changes as plain
// copies under a rectangular clip (PaintDevicePixels), which Qt does not split.
void KeepImageWorkOnOneThread();

} // namespace saver
