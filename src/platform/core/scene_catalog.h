#pragma once
// The scenes of the build: name, build index and file. Read from assets/scenes/build.json
// ({"scenes": ["Start", "Splash_1", ...]}, file <name>.json beside it). A scene may also be
// registered from text, which is how the built-in empty start scene exists.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace td {

struct SceneEntry {
  std::string name;
  std::filesystem::path file;  // empty for scenes given as text
  std::string text;            // JSON of a scene registered without a file
};

class SceneCatalog {
 public:
  // Throws std::runtime_error naming the file and what is wrong.
  void load_build_list(const std::filesystem::path& build_json);
  void add_file(std::string name, std::filesystem::path file);
  void add_text(std::string name, std::string json);
  // Ensures build index 0 exists: an empty start scene when nothing else was registered.
  void ensure_start_scene();

  std::optional<int> index_of(std::string_view name) const;
  const SceneEntry* at(int index) const;
  const SceneEntry* find(std::string_view name) const;
  size_t size() const { return scenes_.size(); }

 private:
  std::vector<SceneEntry> scenes_;
};

}  // namespace td
