/*
 * Finds the data folder and takes an engine through its set-up steps. Bad assets, an unreadable
 * scene list or an unknown scene name stop the run with a StartupError before the progress store
 * is opened. Having no data folder, or a setting that has no effect or is refused, is only logged,
 * and the run goes on.
 */
#include "app/startup.h"

#include <cstdlib>

#include "app/module_seams.h"
#include "game/game_components.h"
#include "platform/core/log.h"
#include "platform/store/store_service.h"

namespace app {

std::filesystem::path default_data_dir() {
  // XDG says to ignore a relative value.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/')
    return std::filesystem::path(x) / "towndrive";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::filesystem::path(h) / ".local" / "share" / "towndrive";
  return {};
}

std::filesystem::path data_dir_of(const Options& o) {
  return o.data_dir.empty() ? default_data_dir() : std::filesystem::path(o.data_dir);
}

std::filesystem::path progress_file(const std::filesystem::path& data_dir) {
  // An empty folder would give the relative path progress.db, so open_store tests for that before
  // calling.
  return data_dir / "progress.db";
}

namespace {

void read_scene_list(td::Engine& engine, const Options& o) {
  std::error_code ec;
  // The error-code form does not throw, so a path that cannot be examined counts as no folder.
  if (!std::filesystem::is_directory(o.assets, ec))
    throw StartupError(2, "--assets: no folder '" + o.assets + "'");
  auto list = std::filesystem::path(o.assets) / "scenes" / "build.json";
  // The list is optional; only one that exists and fails to load is an error, with exit code 1.
  if (std::filesystem::exists(list, ec)) {
    try {
      engine.scenes().load_build_list(list);
    } catch (const std::exception& e) {
      throw StartupError(1, e.what());
    }
  }
  engine.scenes().ensure_start_scene();
  if (!o.scene.empty() && !engine.scenes().index_of(o.scene)) {
    std::string names;
    for (int i = 0; const td::SceneEntry* s = engine.scenes().at(i); ++i)
      names += (names.empty() ? "" : ", ") + s->name;
    throw StartupError(2, "--scene: no scene named '" + o.scene + "' in the build (" + names + ")");
  }
}

void open_store(td::Engine& engine, const std::filesystem::path& dir) {
  std::unique_ptr<td::Store> store;
  if (dir.empty()) {
    td::log_warning("no data folder (HOME is not set): progress will not be kept after this run");
    store = td::Store::in_memory();
  } else {
    store = td::Store::open(progress_file(dir));
  }
  td::Store& s = td::install_store(engine, std::move(store));
  // The observer keeps a reference to the engine, so the engine must outlive any store write that
  // calls it.
  s.set_observer([&engine](const std::string& key, const nlohmann::json& value) {
    engine.trace({{"ev", "store"}, {"key", key}, {"value", value}});
  });
}

}  // namespace

void prepare_engine(td::Engine& engine, const Options& o, const std::filesystem::path& dir) {
  register_platform_components(engine.registry());
  game::register_game_components(engine.registry());
  read_scene_list(engine, o);
  open_store(engine, dir);
  engine.random().seed(o.seed);
  for (const SettingOutcome& s : apply_settings(engine, o, dir)) {
    if (s.outcome.effect == Effect::unavailable)
      td::log_warning(std::string(s.flag) + " has no effect yet: " + s.outcome.why);
    else if (s.outcome.effect == Effect::refused)
      td::log_error(std::string(s.flag) + ": " + s.outcome.why);
  }
}

}  // namespace app
