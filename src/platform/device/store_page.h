#pragma once
// The app store's web page for an application's details, where players rate the game and
// find updates.
#include <string>
#include <string_view>

namespace td {

class Device;

inline constexpr std::string_view kStoreDetailsPage = "https://play.google.com/store/apps/details";

// The details page of `app_id`, passed as the query key `id` (percent-encoded, so an odd
// identifier cannot add keys or change the address).
std::string store_details_url(std::string_view app_id);

// Opens the details page of the running application. True when the address was accepted.
bool open_store_details(Device& device);

}  // namespace td
