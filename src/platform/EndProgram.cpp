/*
 * Ends the process, or calls the installed handler instead.
 */
#include "platform/EndProgram.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

static std::function<void(int)>& Handler() {
    static std::function<void(int)> handler;
    return handler;
}

void EndProgram(int exitCode) {
    if (Handler()) {
        Handler()(exitCode);
        return;
    }
    // _Exit need not flush the stdio buffers, so they are written out first.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

void SetEndProgramHandler(std::function<void(int)> handler) {
    Handler() = std::move(handler);
}

} // namespace platform
