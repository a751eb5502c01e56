/*
 * Checks each event, writes it to the engine's trace, then appends it to the file if one is set.
 * The trace comes first, so a failing file does not cost the event its trace entry.
 */
#include "platform/analytics/analytics.h"

#include <fstream>

namespace td::analytics {

void Service::set_file(std::filesystem::path file) {
  std::lock_guard l(mutex_);
  file_ = std::move(file);
  // A new path gets a fresh try after an earlier failure.
  file_failed_ = false;
}

bool Service::log_event(const std::string& name, const Params& params) {
  if (name.empty() || name.size() > kMaxNameLength || params.size() > kMaxParams) {
    log_error("analytics: event '" + name.substr(0, kMaxNameLength) + "' refused: names take 1.." +
              std::to_string(kMaxNameLength) + " characters and at most " +
              std::to_string(kMaxParams) + " parameters");
    return false;
  }
  nlohmann::ordered_json line = {{"name", name}, {"rt", engine_.time().real_time}};
  nlohmann::json traced = nlohmann::json::object();
  line["params"] = nlohmann::ordered_json::object();
  for (const auto& [k, v] : params) {
    // The text round trip converts between the two JSON types: the file line keeps parameter
    // order, while the traced object sorts its keys.
    line["params"][k] = nlohmann::ordered_json::parse(v.dump());
    traced[k] = v;
  }
  engine_.trace({{"ev", "analytics"}, {"name", name}, {"params", traced}});
  std::lock_guard l(mutex_);
  if (file_.empty() || file_failed_) return true;
  std::ofstream out(file_, std::ios::app);
  out << line.dump() << '\n';
  // Flushing brings open and write errors to light here; the flag then skips the file until
  // set_file() is called.
  if (!out.flush()) {
    file_failed_ = true;
    log_warning("analytics: cannot append to '" + file_.string() +
                "'; events go to the trace only");
  }
  return true;
}

Service& service(Engine& engine) {
  if (auto* s = engine.system<Service>()) return *s;
  return *engine.add_system(std::make_unique<Service>(engine));
}

}  // namespace td::analytics
