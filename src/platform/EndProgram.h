#pragma once
// Ending the program: one function, which tests replace to see that it was called.
#include <functional>

namespace platform {

// Ends the process at once (all windows close, nothing is saved). With a test
// handler installed it calls the handler and returns.
void EndProgram(int exitCode = 0);

// Installs a handler in place of the real end; an empty handler restores it.
void SetEndProgramHandler(std::function<void(int)> handler);

} // namespace platform
