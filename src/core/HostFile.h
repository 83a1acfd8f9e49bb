#pragma once
// Whole-file access on host paths. Writes are atomic: the bytes go to a
// temporary file in the same folder, are flushed, and the temporary file is
// renamed over the target, so a crash or a full disk leaves the old file or the
// new one, never a torn one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace core {

using Bytes = std::vector<std::uint8_t>;

// The whole file, or nothing when it cannot be opened or read.
std::optional<Bytes> ReadFileBytes(const std::string& hostPath);

// Replaces hostPath with bytes. False (and the old file untouched) on failure.
bool WriteFileAtomic(const std::string& hostPath, const Bytes& bytes);

// Creates an empty file when none exists; an existing file is left alone.
bool EnsureFileExists(const std::string& hostPath);

} // namespace core
