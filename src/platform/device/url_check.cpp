/*
 * Judges an address with a chain of early returns, where the first failed test names the reason,
 * and makes arbitrary text fit for a log line.
 */
#include "platform/device/url_check.h"

#include <cstdio>

namespace td {

namespace {
// Only `s` is folded to lower case, so `prefix` must be given in lower case.
bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}
bool control_or_space(unsigned char c) {
  return c <= 0x20 || c == 0x7f;
}
}  // namespace

std::string_view url_refusal(std::string_view url) {
  if (url.empty()) return "empty";
  if (url.size() > kMaxUrlLength) return "too long";
  size_t rest;
  if (starts_with_nocase(url, "https://")) {
    rest = 8;
  } else if (starts_with_nocase(url, "http://")) {
    rest = 7;
  } else {
    return "only http and https addresses";
  }
  if (rest >= url.size() || url[rest] == '/') return "no host";
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (control_or_space(u)) return "a space or control character";
    if (u > 0x7f) return "a byte outside printable ASCII that is not percent-encoded";
  }
  return {};
}

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7e) {
      // Room for a backslash, 'x', two hex digits and the terminator.
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\x%02X", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

std::string printable_cut(std::string_view text, size_t max_bytes) {
  // The limit counts input bytes; escaping can make the output up to four times longer.
  if (text.size() <= max_bytes) return printable(text);
  return printable(text.substr(0, max_bytes)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace td
