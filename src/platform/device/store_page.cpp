/*
 * Turns an application id into a store page address, escaping each byte outside the unreserved
 * set, and passes the result to the device to open.
 */
#include "platform/device/store_page.h"

#include "platform/device/device.h"

namespace td {

namespace {
bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}
}  // namespace

std::string store_details_url(std::string_view app_id) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url(kStoreDetailsPage);
  url += "?id=";
  for (unsigned char c : app_id) {
    if (unreserved(c)) {
      url += static_cast<char>(c);
    } else {
      // High half first: '&' is 0x26 and becomes "%26".
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 0xF];
    }
  }
  return url;
}

bool open_store_details(Device& device) {
  return device.open_url(store_details_url(device.app_id()));
}

}  // namespace td
