/*
 * Turns a catalog entry into one scene document with includes and generators already expanded, and
 * reads and writes the header keys of single objects. read_scene_document parses the text or file,
 * then runs an Expander over the object list, which rewrites lists in place and gathers prefabs
 * from included files into one shared table. A missing object list is left for the builder to
 * report, while faults in includes and generators throw SceneError with a label and JSON path. The
 * header functions deal in messages and plain values instead.
 */
#include "platform/core/scene_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/behaviour.h"
#include "platform/core/field_json.h"
#include "platform/core/registry.h"
#include "platform/core/scene_builder.h"
#include "platform/core/scene_values.h"

namespace td {

using nlohmann::json;

// Absolute names are refused because joining one with the path / operator would drop the assets
// part. A .. component is refused wherever it stands, so props/../tree.json fails even though it
// would stay inside.
std::filesystem::path asset_path(const json& name, const std::filesystem::path& assets,
                                 const std::string& label, const std::string& at) {
  if (!name.is_string()) throw SceneError(label, at, "expected a file name");
  const std::filesystem::path rel = name.get<std::string>();
  if (rel.empty() || rel.is_absolute())
    throw SceneError(label, at, "expected a file name inside the assets folder");
  for (const auto& part : rel)
    if (part == "..") throw SceneError(label, at, "a file name may not leave the assets folder");
  if (assets.empty()) throw SceneError(label, at, "a scene given as text cannot name files");
  return assets / rel;
}

namespace {

json parse_text(const std::string& text, const std::string& label) {
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    throw SceneError(label, "", std::string("malformed JSON: ") + e.what());
  }
}

json parse_file(const std::filesystem::path& file, const std::string& label) {
  std::error_code ec;
  // Opening a folder as a stream can succeed on Linux, so this is tested first. With an error code
  // passed, a missing file gives false here instead of throwing, and the open below reports it.
  if (std::filesystem::is_directory(file, ec))
    throw SceneError(label, "", "is a folder, not a scene file");
  std::ifstream in(file);
  if (!in) throw SceneError(label, "", "cannot open the scene file");
  std::stringstream ss;
  ss << in.rdbuf();
  return parse_text(ss.str(), label);
}

// Puts includes and generated objects in place, in one scene document and the files it
// includes. Children are looked at only as deep as the builder will build them.
class Expander {
 public:
  Expander(const ComponentRegistry& registry, std::filesystem::path assets, json& prefabs)
      : registry_(registry), assets_(std::move(assets)), prefabs_(prefabs) {}

  // Builds a new list, since one item can become none, one or many. The path in at uses the item's
  // index before expansion, so errors point at what the file says. An object with both keys is
  // treated as an include.
  void list(json& objects, const std::string& label, const std::string& path, int depth,
            int include_depth) {
    if (!objects.is_array() || depth > SceneBuilder::kMaxNesting) return;  // the builder says why
    json out = json::array();
    for (size_t i = 0; i < objects.size(); ++i) {
      json& item = objects[i];
      const std::string at = path + "/" + std::to_string(i);
      if (item.is_object() && item.contains("include")) {
        include(item, label, at, depth, include_depth, out);
      } else if (item.is_object() && item.contains("generate")) {
        generate(item, label, at, out);
      } else {
        if (item.is_object() && item.contains("children"))
          list(item["children"], label, at + "/children", depth + 1, include_depth);
        out.push_back(std::move(item));
      }
    }
    objects = std::move(out);
  }

 private:
  // The included objects take the item's place, so they keep its child depth. The depth limit
  // stops a file that includes itself; the count, shared by the whole scene, bounds files that
  // each include several others.
  void include(const json& item, const std::string& label, const std::string& at, int depth,
               int include_depth, json& out) {
    if (include_depth >= kMaxIncludeDepth)
      throw SceneError(label, at + "/include",
                       "includes nested deeper than " + std::to_string(kMaxIncludeDepth));
    if (++includes_ > kMaxIncludes)
      throw SceneError(label, at + "/include",
                       "more than " + std::to_string(kMaxIncludes) + " included files");
    const std::filesystem::path file = asset_path(item["include"], assets_, label, at + "/include");
    const std::string inner = file.string();
    json doc = parse_file(file, inner);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
      throw SceneError(inner, "/objects", "expected a list of objects");
    if (doc.contains("prefabs")) {
      if (!doc["prefabs"].is_object()) throw SceneError(inner, "/prefabs", "expected an object");
      for (auto& [name, prefab] : doc["prefabs"].items()) {
        // The table is shared by the scene and its includes, so a file that defines prefabs can be
        // included only once: the second time its names are already here.
        if (prefabs_.contains(name))
          throw SceneError(inner, "/prefabs/" + name, "the prefab '" + name + "' is defined twice");
        prefabs_[name] = prefab;
      }
    }
    list(doc["objects"], inner, "/objects", depth, include_depth + 1);
    for (json& o : doc["objects"]) out.push_back(std::move(o));
  }

  void generate(const json& item, const std::string& label, const std::string& at, json& out) {
    const json& name = item["generate"];
    if (!name.is_string()) throw SceneError(label, at + "/generate", "expected a generator name");
    const SceneGenerator* g = registry_.generator(name.get<std::string>());
    if (!g)
      throw SceneError(label, at + "/generate", "no generator '" + name.get<std::string>() + "'");
    if (assets_.empty()) throw SceneError(label, at, "a scene given as text cannot name files");
    // The generator gets the whole item, so it can read other keys as parameters. Its result does
    // not go through list again, so an include or generate key inside it is not expanded. An empty
    // list is accepted and adds nothing.
    json made = (*g)(item, assets_, label);
    if (made.is_object()) {
      out.push_back(std::move(made));
    } else if (made.is_array()) {
      for (json& o : made) out.push_back(std::move(o));
    } else {
      throw SceneError(label, at,
                       "the generator '" + name.get<std::string>() + "' made no objects");
    }
  }

  const ComponentRegistry& registry_;
  std::filesystem::path assets_;
  json& prefabs_;
  int includes_ = 0;
};

}  // namespace

SceneDocument read_scene_document(const SceneEntry& entry, const ComponentRegistry& registry) {
  SceneDocument out;
  out.label = entry.file.empty() ? "(scene " + entry.name + ")" : entry.file.string();
  out.doc =
      entry.file.empty() ? parse_text(entry.text, out.label) : parse_file(entry.file, out.label);
  if (!out.doc.is_object() || !out.doc.contains("objects")) return out;  // the builder says why
  json prefabs = out.doc.contains("prefabs") && out.doc["prefabs"].is_object() ? out.doc["prefabs"]
                                                                               : json::object();
  // Two levels up from the scene file: assets/scenes/Start.json gives assets. A scene given as
  // text gets an empty path, which asset_path and generate take to mean that it cannot name files.
  const std::filesystem::path assets =
      entry.file.empty() ? std::filesystem::path() : entry.file.parent_path().parent_path();
  Expander(registry, assets, prefabs).list(out.doc["objects"], out.label, "/objects", 0, 0);
  if (!prefabs.empty()) out.doc["prefabs"] = std::move(prefabs);
  return out;
}

// Stops at the first bad value; keys read before it have already been stored in h.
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
    // The type test is stricter than read_int32, which takes 3.0 as 3, so a layer written as 3.0
    // is refused. 31 passes and 32 does not.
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
  // Four numbers make read_rotation take this as a quaternion; three would be read as Euler
  // degrees.
  out["rotation"] = {h.rotation.x, h.rotation.y, h.rotation.z, h.rotation.w};
  out["scale"] = {h.scale.x, h.scale.y, h.scale.z};
}

}  // namespace td
