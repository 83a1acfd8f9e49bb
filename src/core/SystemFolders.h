#pragma once
// The stand-ins for the Windows folder (which holds the installation record)
// and the program file's folder (which holds the settings file).
#include <string>

namespace core {

// $TESSERA_WINDIR, else $XDG_CONFIG_HOME/tessera, else ~/.config/tessera.
std::string WindowsFolder();
// $TESSERA_PROGDIR, else the Windows folder.
std::string ProgramFolder();

} // namespace core
