#pragma once
// The program's entry: start-up in its fixed order, then the dispatch on the
// command line.
#include <string>
#include <string_view>

namespace app {

enum class Mode { Configure, Saver, None };

// The command line as one text, the arguments joined by spaces.
std::string CommandLineText(int argc, char** argv);
// "/c" (tested first) or "/s", found as exact-case substrings.
Mode DispatchMode(std::string_view commandLine);

// Runs the program and returns its exit code (when it did not end itself).
int RunTessera(int argc, char** argv);

} // namespace app
