/*
 * Picks each folder from environment variables, where one that is set but empty counts as unset.
 */
#include "core/SystemFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace core {

static std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Stops at one character, so "/" stays as it is while "/a//" becomes "/a".
static std::string StripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string WindowsFolder() {
    if (std::string dir = Env("TESSERA_WINDIR"); !dir.empty()) return StripTrailingSlashes(dir);
    if (std::string dir = Env("XDG_CONFIG_HOME"); !dir.empty())
        return StripTrailingSlashes(dir) + "/tessera";
    std::string home = Env("HOME");
    // Without HOME, the user's entry in the account database gives the home folder. If that is
    // missing too, home stays empty and the result is /.config/tessera.
    if (home.empty())
        if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
    return StripTrailingSlashes(home) + "/.config/tessera";
}

std::string ProgramFolder() {
    if (std::string dir = Env("TESSERA_PROGDIR"); !dir.empty()) return StripTrailingSlashes(dir);
    return WindowsFolder();
}

} // namespace core
