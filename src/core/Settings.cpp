/*
 * Turns the saver's settings into a stored file of ten little-endian 16-bit words and back. Word 0
 * is zero when nothing is stored, word 1 holds PhotoSeconds, and the rest follow kFields, which
 * parsing and formatting share so that their order cannot drift apart. ReadSettings and
 * WriteSettings add the path and the file access.
 */
#include "core/Settings.h"

#include "core/HostPath.h"

#include <array>
#include <utility>

namespace core {

namespace {

constexpr std::size_t kFileSize = 20;

std::string SettingsPath(std::string_view programDir) {
    return std::string(programDir) + "\\" + std::string(kSettingsFileName);
}

// Word i of the file; bytes beyond the end read as 0.
std::int16_t Word(const Bytes& file, std::size_t i) {
    const auto byte = [&](std::size_t at) { return at < file.size() ? file[at] : 0; };
    // The cast restores the sign: bytes FF FF give 65535, then -1.
    return std::int16_t(byte(2 * i) | byte(2 * i + 1) << 8);
}

void PutWord(Bytes& file, std::int16_t value) {
    file.push_back(std::uint8_t(value));
    file.push_back(std::uint8_t(std::uint16_t(value) >> 8));
}

// The sixteen-bit fields after PhotoSeconds, in file order.
constexpr std::array kFields = {
    &SaverSettings::CameraClicks,  &SaverSettings::Transitions,    &SaverSettings::DisplayMode,
    &SaverSettings::FloatSpeed,    &SaverSettings::BackgroundKind, &SaverSettings::Acceleration,
    &SaverSettings::BackgroundsOn, &SaverSettings::TileNumber,
};

} // namespace

std::string_view FloatSpeedName(int floatSpeed) {
    static constexpr std::pair<int, std::string_view> kNames[] = {
        {5, "Slowest"}, {10, "Slower"}, {15, "Slow"},    {20, "Normal"},
        {25, "Fast"},   {30, "Faster"}, {35, "Fastest"}, {40, "Hyper"},
    };
    // Only an exact speed has a name; 12 gives an empty view.
    for (const auto& [speed, name] : kNames)
        if (speed == floatSpeed) return name;
    return {};
}

SaverSettings ParseSettings(const Bytes& file) {
    SaverSettings settings;
    if (Word(file, 0) == 0) return settings; // nothing stored: the defaults
    settings.PhotoSeconds = Word(file, 1);
    // A file cut short after a nonzero first word leaves its missing fields at 0, not at their
    // defaults.
    for (std::size_t i = 0; i < kFields.size(); ++i) settings.*kFields[i] = Word(file, i + 2);
    return settings;
}

Bytes FormatSettings(const SaverSettings& settings) {
    Bytes file;
    file.reserve(kFileSize);
    // Marks the file as holding settings; with 0 here ParseSettings would ignore the rest.
    PutWord(file, 1);
    PutWord(file, std::int16_t(settings.PhotoSeconds));
    for (auto field : kFields) PutWord(file, settings.*field);
    return file;
}

SaverSettings ReadSettings(std::string_view programDir) {
    // An empty folder name would put the file at the root of the file system.
    if (programDir.empty()) return {};
    const auto file = ReadOrCreateStoredFile(SettingsPath(programDir));
    // When no file comes back the defaults apply, as they do for a zero first word.
    return file ? ParseSettings(*file) : SaverSettings{};
}

bool WriteSettings(std::string_view programDir, const SaverSettings& settings) {
    return !programDir.empty() &&
           WriteStoredFile(SettingsPath(programDir), FormatSettings(settings));
}

} // namespace core
