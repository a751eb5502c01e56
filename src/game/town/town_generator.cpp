/*
 * Adds a "town" generator to the registry: it resolves the entry's layout path, loads the layout,
 * builds the town and returns the root object alone, so the id lists gathered in Town are dropped.
 */
#include "game/town/town_generator.h"

#include "game/town/town_builder.h"
#include "platform/core/behaviour.h"
#include "platform/core/field_json.h"
#include "platform/core/registry.h"
#include "platform/core/scene_file.h"

namespace game::town {

void register_town_generator(td::ComponentRegistry& registry) {
  registry.add_generator(
      "town", [](const json& entry, const std::filesystem::path& assets, const std::string& label) {
        const std::filesystem::path file =
            td::asset_path(entry.value("layout", json()), assets, label, "/layout");
        BuildOptions options;
        // Without this key the BuildOptions default stands; a value that is not a boolean throws.
        if (auto it = entry.find("renderers"); it != entry.end()) {
          if (!it->is_boolean())
            throw td::SceneError(label, "/renderers", "expected true or false");
          options.renderers = it->get<bool>();
        }
        return build_town(load_layout(file.string()), options).root;
      });
}

}  // namespace game::town
