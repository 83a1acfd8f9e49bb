#include "saver/frmCA.h"

namespace saver {

void StartThumbnailPattern(core::Session&) {}

} // namespace saver
