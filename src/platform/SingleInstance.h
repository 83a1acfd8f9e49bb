#pragma once
// Refuses a second copy: the first copy holds an exclusive lock on a file of
// the user's runtime folder for as long as it runs.
namespace platform {

// True when this is the only running copy (the lock is kept until the process ends).
bool AcquireSingleInstance();

} // namespace platform
