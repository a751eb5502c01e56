#pragma once
// The app store's web details page of an application, by its identifier.
#include <string>

namespace game {

inline constexpr const char* kStoreDetailsPage = "https://store.towndrive.example/apps/details";

inline std::string store_details_page(const std::string& app_id) {
  return std::string(kStoreDetailsPage) + "?id=" + app_id;
}

}  // namespace game
