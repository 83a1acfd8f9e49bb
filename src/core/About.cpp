/*
 * Builds the version text around the caller's program name.
 */
#include "core/About.h"

namespace core {

std::string VersionText(std::string_view program) {
    std::string text(program);
    // TESSERA_VERSION must be a string literal to join its neighbours.
    text += " " TESSERA_VERSION "\nCopyright 2026 the Tessera developers. MIT licence.\n";
    return text;
}

} // namespace core
