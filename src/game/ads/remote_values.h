#pragma once
// Entries of the ad manager's remote value lists: the remote key, the value in force and the
// fallback registered with the remote configuration.
#include <string>

#include "platform/core/fields.h"

namespace game {

struct FloatValues {
  std::string Name;
  float value = 0;
  float defaultValue = 0;

  void fields(td::Fields& f) {
    f("Name", Name);
    f("value", value);
    f("defaultValue", defaultValue);
  }
};

struct StringValues {
  std::string Name;
  std::string value;
  std::string defaultValue;

  void fields(td::Fields& f) {
    f("Name", Name);
    f("value", value);
    f("defaultValue", defaultValue);
  }
};

struct BoleanValues {
  std::string Name;
  bool value = false;
  bool defaultValue = false;

  void fields(td::Fields& f) {
    f("Name", Name);
    f("value", value);
    f("defaultValue", defaultValue);
  }
};

}  // namespace game
