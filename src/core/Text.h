#pragma once
// Text at the file boundary. In memory text is UTF-8; files hold Windows-1252.
// Every byte of Windows-1252 round-trips: the five bytes it leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same value.
#include <optional>
#include <string>
#include <string_view>

namespace core {

std::string Cp1252ToUtf8(std::string_view bytes);
// Nothing when the text holds a character that Windows-1252 cannot store
// (or is not valid UTF-8).
std::optional<std::string> Utf8ToCp1252(std::string_view text);
// For the writers: a character that cannot be stored (or a byte that is not
// UTF-8) becomes '?'. Text that came from a file or a listing never needs it.
std::string Utf8ToCp1252Lossy(std::string_view text);
bool IsCp1252Storable(std::string_view text);

// Upper case over the Windows-1252 repertoire (ASCII and Latin-1 letters),
// on UTF-8 text: what "without regard to letter case" means everywhere.
std::string UpperCase(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
// Ascending, without regard to case; names equal but for case keep a fixed order.
bool LessNoCase(std::string_view a, std::string_view b);

// Leading and trailing spaces removed.
std::string_view TrimSpaces(std::string_view text);

} // namespace core
