#include "platform/core/scene_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/field_json.h"
#include "platform/core/scene_values.h"

namespace td {

using nlohmann::json;

SceneDocument read_scene_document(const SceneEntry& entry) {
  SceneDocument out;
  out.label = entry.file.empty() ? "(scene " + entry.name + ")" : entry.file.string();
  std::string text = entry.text;
  if (!entry.file.empty()) {
    std::error_code ec;
    if (std::filesystem::is_directory(entry.file, ec))
      throw SceneError(out.label, "", "is a folder, not a scene file");
    std::ifstream in(entry.file);
    if (!in) throw SceneError(out.label, "", "cannot open the scene file");
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
  }
  try {
    out.doc = json::parse(text);
  } catch (const json::parse_error& e) {
    throw SceneError(out.label, "", std::string("malformed JSON: ") + e.what());
  }
  return out;
}

std::string read_object_header(const json& obj, ObjectHeader& h, std::string& key) {
  auto bad = [&](const char* k, std::string what) {
    key = k;
    return what;
  };
  for (auto [k, field] : {std::pair{"name", &h.name}, std::pair{"tag", &h.tag}}) {
    if (auto it = obj.find(k); it != obj.end()) {
      if (!it->is_string()) return bad(k, "expected a string");
      *field = it->get<std::string>();
    }
  }
  if (auto it = obj.find("layer"); it != obj.end()) {
    int32_t layer = -1;
    if (!it->is_number_integer() || !read_int32(*it, layer).empty() || layer < 0 || layer > 31)
      return bad("layer", "expected a layer number 0..31");
    h.layer = layer;
  }
  for (const char* k : {"active", "keep"}) {
    if (auto it = obj.find(k); it != obj.end()) {
      if (!it->is_boolean()) return bad(k, "expected true or false");
      (std::string_view(k) == "active" ? h.active : h.keep) = it->get<bool>();
    }
  }
  if (auto it = obj.find("position"); it != obj.end())
    if (std::string what = read_vec3(*it, h.position); !what.empty()) return bad("position", what);
  if (auto it = obj.find("rotation"); it != obj.end())
    if (std::string what = read_rotation(*it, h.rotation); !what.empty())
      return bad("rotation", what);
  if (auto it = obj.find("scale"); it != obj.end())
    if (std::string what = read_vec3(*it, h.scale); !what.empty()) return bad("scale", what);
  return "";
}

void write_object_header(const ObjectHeader& h, json& out) {
  out["name"] = h.name;
  out["tag"] = h.tag;
  out["layer"] = h.layer;
  out["active"] = h.active;
  if (h.keep) out["keep"] = true;
  out["position"] = {h.position.x, h.position.y, h.position.z};
  out["rotation"] = {h.rotation.x, h.rotation.y, h.rotation.z, h.rotation.w};
  out["scale"] = {h.scale.x, h.scale.y, h.scale.z};
}

}  // namespace td
