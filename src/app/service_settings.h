#pragma once
// The command line's settings of the ad network, the remote configuration and analytics.
#include <filesystem>

#include "app/options.h"
#include "platform/core/engine.h"

namespace app {

// Throws std::runtime_error naming the flag on a bad --ads value or settings file.
void apply_service_settings(td::Engine& engine, const Options& options,
                            const std::filesystem::path& data_dir);

// Where the remote configuration keeps its activated values, and where analytics events go.
std::filesystem::path remote_values_file(const std::filesystem::path& data_dir);
std::filesystem::path analytics_file(const std::filesystem::path& data_dir);

}  // namespace app
