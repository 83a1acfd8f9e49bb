#pragma once
// What a person is told in a window when something they asked for was not
// done because a file could not be written.
#include <string>
#include <string_view>

namespace core {

inline constexpr std::string_view kSettingsNotSaved = "The settings could not be saved";
inline constexpr std::string_view kArrangementNotSaved = "The arrangement could not be saved";
inline constexpr std::string_view kSetNotSaved = "The set could not be saved";
inline constexpr std::string_view kSetNotDeleted = "The set could not be deleted";

// "<what>: <files> cannot be written.", the files named without the folder
// they lie in (the installation or program folder), as the person knows them:
// "The set could not be deleted: DATA\CSEL.DAT cannot be written."
inline std::string NotWrittenText(std::string_view what, std::string_view files,
                                  std::string_view folder) {
    std::string named(files);
    if (!folder.empty())
        for (std::size_t at; (at = named.find(folder)) != std::string::npos;)
            named.erase(at, folder.size());
    return std::string(what) + ": " + named + " cannot be written.";
}

} // namespace core
