#include "platform/Memory.h"

#include <cstdlib> // names the C library
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

namespace {
// Smaller than the photo box's pixels at any size (282 x 422 at 4 bytes is
// 465 KiB), larger than a thumbnail's.
constexpr int kLargeBlockBytes = 256 * 1024;
} // namespace

void ReturnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
    // A threshold set once stays: the library no longer raises it.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

} // namespace platform
