#pragma once
// Which addresses the game may hand to the browser: http and https only, nothing that a
// launcher could read as more than one address, nothing that could disguise its host.
#include <string>
#include <string_view>

namespace td {

inline constexpr size_t kMaxUrlLength = 8192;

// Why `url` may not be opened, or empty when it may: "http://" or "https://" (any case), a host,
// at most kMaxUrlLength bytes, and printable ASCII only without spaces. Anything else must come
// percent-encoded: a raw right-to-left mark or a look-alike letter can make a host read as
// another.
std::string_view url_refusal(std::string_view url);
inline bool is_openable_url(std::string_view url) {
  return url_refusal(url).empty();
}

// The text with control characters and bytes above 0x7e written as \xNN, so a hostile
// address cannot forge lines in the log.
std::string printable(std::string_view text);

// printable() of at most the first `max_bytes` bytes; a longer text ends in "... (N bytes)".
std::string printable_cut(std::string_view text, size_t max_bytes);

}  // namespace td
