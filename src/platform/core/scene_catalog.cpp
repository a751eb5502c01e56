/*
 * Keeps the build's scenes in one vector whose position is the build index, filled from a JSON
 * list or by direct registration. A search by name goes through index_of and then at, so both ways
 * of looking up reach the same entry. The pointers handed out point into that vector, so adding a
 * scene later can invalidate them.
 */
#include "platform/core/scene_catalog.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace td {

void SceneCatalog::load_build_list(const std::filesystem::path& build_json) {
  std::ifstream in(build_json);
  if (!in) throw std::runtime_error(build_json.string() + ": cannot open the scene list");
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error(build_json.string() + ": " + e.what());
  }
  auto it = doc.find("scenes");
  if (it == doc.end() || !it->is_array())
    throw std::runtime_error(build_json.string() + ": at /scenes: expected a list of scene names");
  const std::filesystem::path folder = build_json.parent_path();
  // Names are checked and added in list order, so /scenes/2 in an error is the third name. Scenes
  // listed before a bad entry stay registered when this throws.
  for (size_t i = 0; i < it->size(); ++i) {
    const auto& n = (*it)[i];
    if (!n.is_string() || n.get<std::string>().empty())
      throw std::runtime_error(build_json.string() + ": at /scenes/" + std::to_string(i) +
                               ": expected a scene name");
    std::string name = n.get<std::string>();
    if (find(name))
      throw std::runtime_error(build_json.string() + ": at /scenes/" + std::to_string(i) +
                               ": scene '" + name + "' listed twice");
    add_file(name, folder / (name + ".json"));
  }
}

// Duplicates are not checked here or in add_text; with two equal names, index_of returns the one
// added first.
void SceneCatalog::add_file(std::string name, std::filesystem::path file) {
  scenes_.push_back({std::move(name), std::move(file), {}});
}

void SceneCatalog::add_text(std::string name, std::string json) {
  scenes_.push_back({std::move(name), {}, std::move(json)});
}

void SceneCatalog::ensure_start_scene() {
  if (scenes_.empty()) add_text("Start", R"({"objects": []})");
}

std::optional<int> SceneCatalog::index_of(std::string_view name) const {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return std::nullopt;
}

const SceneEntry* SceneCatalog::at(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= scenes_.size()) return nullptr;
  return &scenes_[static_cast<size_t>(index)];
}

const SceneEntry* SceneCatalog::find(std::string_view name) const {
  auto i = index_of(name);
  return i ? at(*i) : nullptr;
}

}  // namespace td
