#pragma once
// How the program's memory goes back to the system.
namespace platform {

// Large blocks (a picture, a frame) are mapped from the system one by one and
// go back to it as soon as they are freed. The C library would otherwise,
// after the first large block freed, keep the following ones of that size in
// its heap for reuse, where the space they leave stays the program's, and
// around the pictures of a photo change (the old frame, the new picture as
// decoded and as fitted to the box, the transition's frames) that heap grows
// past what they ever need at once. Before anything else.
void ReturnLargeBlocksWhenFreed();

} // namespace platform
