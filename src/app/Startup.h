#pragma once
// The program's entry: start-up in its fixed order, then the dispatch on the
// command line.
#include "core/Positions.h"

#include <string>
#include <string_view>

namespace app {

enum class Mode { Configure, Saver, None };

// The command line as one text, the arguments joined by spaces.
std::string CommandLineText(int argc, char** argv);
// "/c" (tested first) or "/s", found as exact-case substrings.
Mode DispatchMode(std::string_view commandLine);

// The saver's scale setting: "scale" in the section [saver] of tessera.ini
// in the program folder, "fit" (the default) or "classic" (letter case
// aside). A missing or unreadable file, or no such key, means fit; any other
// value means fit too, and problem names it, for stderr.
struct ScaleSetting {
    core::SaverScale scale = core::SaverScale::Fit;
    std::string problem;
};
ScaleSetting ReadScaleSetting(const std::string& programDir);

// How far RunTessera goes: the whole program, or its start-up steps up to
// the dispatch on the command line (for bench/startup, which times them).
enum class RunTo { End, Dispatch };

// Runs the program and returns its exit code (when it did not end itself).
// Up to the dispatch it returns 0 when start-up succeeded, 1 when not,
// without a message window.
int RunTessera(int argc, char** argv, RunTo runTo = RunTo::End);

} // namespace app
