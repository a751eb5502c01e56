#pragma once
// Which addresses the game may hand to the browser: http and https only, nothing that a
// launcher could read as more than one address.
#include <string>
#include <string_view>

namespace td {

// "http://" or "https://" (any case) followed by a host, with no spaces, no control characters
// and at most kMaxUrlLength bytes.
inline constexpr size_t kMaxUrlLength = 8192;
bool is_openable_url(std::string_view url);

// The text with control characters and bytes above 0x7e written as \xNN, so a hostile
// address cannot forge lines in the log.
std::string printable(std::string_view text);

}  // namespace td
