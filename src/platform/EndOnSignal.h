#pragma once
// Ending on a termination signal: XScreenSaver ends a screen saver with
// SIGTERM, a terminal with SIGINT or SIGHUP. The signal handler only writes
// one byte to a pipe; the event loop reads it and ends the program through
// EndProgram, between two events, so no event is cut off halfway.
namespace platform {

// From now on SIGTERM, SIGINT and SIGHUP end the program (exit status 0) at
// the next turn of the event loop. Needs the application object; calling it
// again does nothing.
void EndOnTerminationSignals();

} // namespace platform
