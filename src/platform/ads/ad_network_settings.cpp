/*
 * Turns KEY=VALUE text into network settings. A single table pairs each key with a setter that
 * parses the text and checks its range. A JSON file is first reduced to the same text pairs, so
 * both sources meet identical checks. The parsing helpers throw a private error that knows only
 * the value; apply() catches it and throws SettingsError with the origin and key added.
 */
#include "platform/ads/ad_network_settings.h"

#include <charconv>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

namespace td::ads {

namespace {

constexpr uintmax_t kMaxFileBytes = 64 * 1024;

struct Bad : std::runtime_error {
  using std::runtime_error::runtime_error;
};

double number(const std::string& v, double lo, double hi) {
  double d = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
  // The whole text has to be consumed: "1.5x" stops at the x and is refused, as are empty text and
  // a leading space.
  if (ec != std::errc() || end != v.data() + v.size())
    throw Bad("expected a number, got '" + v + "'");
  // The negated form also refuses NaN, which from_chars accepts and which fails both comparisons.
  if (!(d >= lo && d <= hi))
    throw Bad("must be within " + std::to_string(lo) + ".." + std::to_string(hi) + ", got " + v);
  return d;
}

// Spellings are matched exactly, so "True" is refused.
bool boolean(const std::string& v) {
  if (v == "true" || v == "1" || v == "yes" || v == "on") return true;
  if (v == "false" || v == "0" || v == "no" || v == "off") return false;
  throw Bad("expected true or false, got '" + v + "'");
}

std::string text(const std::string& v, size_t max) {
  if (v.empty() || v.size() > max)
    throw Bad("expected 1.." + std::to_string(max) + " characters, got '" + v + "'");
  return v;
}

using Setter = std::function<void(NetworkSettings&, const std::string&)>;

const std::map<std::string, Setter>& setters() {
  // Whole-number settings pass through a double. Their upper limits, 1e12 and 1e15, lie below
  // 2^53, so whole values arrive exact; a fraction is cut off, 2.9 becoming 2.
  static const std::map<std::string, Setter> table = {
      {"in_service", [](auto& s, auto& v) { s.in_service = boolean(v); }},
      {"fill_rate", [](auto& s, auto& v) { s.fill_rate = number(v, 0, 1); }},
      {"latency", [](auto& s, auto& v) { s.latency = number(v, 0, 60); }},
      {"show_seconds", [](auto& s, auto& v) { s.show_seconds = number(v, 0.1, 600); }},
      {"watch_to_end", [](auto& s, auto& v) { s.watch_to_end = boolean(v); }},
      {"fail_to_open", [](auto& s, auto& v) { s.fail_to_open = boolean(v); }},
      {"clicks", [](auto& s, auto& v) { s.clicks = boolean(v); }},
      {"consent_required", [](auto& s, auto& v) { s.consent_required = boolean(v); }},
      {"consent_accept", [](auto& s, auto& v) { s.consent_accept = boolean(v); }},
      {"consent_error", [](auto& s, auto& v) { s.consent_error = boolean(v); }},
      {"form_seconds", [](auto& s, auto& v) { s.form_seconds = number(v, 0, 600); }},
      {"paid_micros",
       [](auto& s, auto& v) { s.paid_micros = static_cast<int64_t>(number(v, 0, 1e12)); }},
      {"currency", [](auto& s, auto& v) { s.currency = text(v, 8); }},
      {"reward_type", [](auto& s, auto& v) { s.reward_type = text(v, 64); }},
      {"reward_amount", [](auto& s, auto& v) { s.reward_amount = number(v, 0, 1e6); }},
      {"seed", [](auto& s, auto& v) { s.seed = static_cast<uint64_t>(number(v, 0, 1e15)); }},
  };
  return table;
}

std::string known_keys() {
  std::string out;
  for (const auto& [k, _] : setters()) out += (out.empty() ? "" : ", ") + k;
  return out;
}

}  // namespace

void apply(NetworkSettings& s, const std::map<std::string, std::string>& items,
           const std::string& origin) {
  const std::string at = origin.empty() ? "" : origin + ": ";
  // Pairs are applied in key order straight onto `s`, so a throw leaves the earlier ones in place:
  // a bad "latency" comes after "clicks" has already been set.
  for (const auto& [key, value] : items) {
    auto it = setters().find(key);
    if (it == setters().end())
      throw SettingsError(at + "unknown ad network setting '" + key + "' (known: " + known_keys() +
                          ")");
    try {
      it->second(s, value);
    } catch (const Bad& e) {
      throw SettingsError(at + key + ": " + e.what());
    }
  }
}

NetworkSettings read_settings_file(const std::filesystem::path& file) {
  const std::string origin = file.string();
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  if (ec) throw SettingsError(origin + ": cannot read: " + ec.message());
  // Checked before reading, so an oversized file is not loaded into memory; exactly 65536 bytes
  // still pass.
  if (size > kMaxFileBytes)
    throw SettingsError(origin + ": larger than " + std::to_string(kMaxFileBytes) + " bytes");
  std::ifstream in(file);
  std::stringstream buf;
  buf << in.rdbuf();
  // The last argument turns parse exceptions off; malformed text comes back as a discarded value,
  // tested next.
  nlohmann::json doc = nlohmann::json::parse(buf.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object())
    throw SettingsError(origin + ": expected one JSON object of settings");
  // Numbers and booleans go back to their JSON text, 0.5 to "0.5" and true to "true", which the
  // setters can parse. Null, arrays and nested objects are refused.
  std::map<std::string, std::string> items;
  for (const auto& [k, v] : doc.items()) {
    if (v.is_string())
      items[k] = v.get<std::string>();
    else if (v.is_boolean() || v.is_number())
      items[k] = v.dump();
    else
      throw SettingsError(origin + ": " + k + ": expected a number, boolean or text");
  }
  // Starts from the defaults, so a key the file leaves out keeps its default value.
  NetworkSettings s;
  apply(s, items, origin);
  return s;
}

}  // namespace td::ads
