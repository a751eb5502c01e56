#pragma once
// How the simulated network behaves: chosen on the command line (--ads KEY=VALUE,...) or in a
// JSON config file, so tests and demos can have adverts that fill, fail, stay or pay as needed.
#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

namespace td::ads {

struct NetworkSettings {
  bool in_service = true;         // false: no network at all (consent and loads never answer)
  double fill_rate = 1.0;         // share of loads that fill, 0..1
  double latency = 0.5;           // real seconds from a load to its answer, 0..60
  double show_seconds = 2.0;      // real seconds a full-screen advert stays up, 0.1..600
  bool watch_to_end = true;       // rewarded formats: watched to the end (else closed at half time)
  bool fail_to_open = false;      // every show fails to open
  bool clicks = false;            // the player clicks every full-screen advert
  bool consent_required = false;  // the consent form shows on the first run
  bool consent_accept = true;     // what the player answers on the form
  bool consent_error = false;     // the consent-info update fails
  double form_seconds = 1.0;      // real seconds the consent form stays up, 0..600
  int64_t paid_micros = 25000;    // value of each paid impression, micro-units, 0..1e12
  std::string currency = "USD";   // ISO code of the paid value
  std::string reward_type = "coins";
  double reward_amount = 1;  // 0..1e6
  uint64_t seed = 1;         // draws of fill_rate
};

struct SettingsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Applies KEY=VALUE pairs onto `s`; an unknown key or a bad value throws SettingsError naming
// `origin` (when not empty) and the key.
void apply(NetworkSettings& s, const std::map<std::string, std::string>& items,
           const std::string& origin = "--ads");
// A JSON object of the same keys (values as JSON numbers, booleans or strings).
NetworkSettings read_settings_file(const std::filesystem::path& file);

}  // namespace td::ads
