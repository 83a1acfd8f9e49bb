#pragma once
// What both programs print for --version.
#include <string>
#include <string_view>

namespace core {

// "<program> <version>" and the copyright line, each ending in a newline.
std::string VersionText(std::string_view program);

} // namespace core
