#include "platform/store/store.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/store/kv_file.h"

namespace td {
namespace {

template <typename T>
const T* find_as(const kv::ValueMap& values, std::string_view key) {
  const auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

Store::Store(std::filesystem::path path, std::unique_ptr<kv::KvFile> file, kv::ValueMap values)
    : path_(std::move(path)), file_(std::move(file)), values_(std::move(values)) {}

Store::~Store() = default;

std::int32_t Store::get_int(std::string_view key, std::int32_t absent) const {
  const auto* value = find_as<std::int32_t>(values_, key);
  return value != nullptr ? *value : absent;
}

float Store::get_float(std::string_view key, float absent) const {
  const auto* value = find_as<float>(values_, key);
  return value != nullptr ? *value : absent;
}

std::string Store::get_string(std::string_view key, std::string_view absent) const {
  const auto* value = find_as<std::string>(values_, key);
  return value != nullptr ? *value : std::string(absent);
}

void Store::set_int(std::string_view key, std::int32_t value) {
  write(key, value);
}
void Store::set_float(std::string_view key, float value) {
  write(key, value);
}
void Store::set_string(std::string_view key, std::string_view value) {
  write(key, std::string(value));
}

void Store::set_observer(ChangeObserver observer) {
  observer_ = std::move(observer);
}

const std::filesystem::path& Store::path() const {
  return path_;
}

void Store::write(std::string_view key, kv::Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), std::move(value)).first;
  } else if (kv::same_value(it->second, value)) {
    return;
  } else {
    it->second = std::move(value);
  }
  if (file_) file_->save(it->first, it->second);
  if (observer_) {
    // A copy, so an observer that replaces itself is not destroyed while it runs. The map is
    // node based: `it` stays valid even if the observer adds keys.
    const ChangeObserver observer = observer_;
    observer(it->first, kv::to_json(it->second));
  }
}

}  // namespace td
