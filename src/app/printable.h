#pragma once
// Text from scripts and the command line is shown on a terminal; raw control bytes there could
// move the cursor, recolour or retitle it, or hide the rest of a message.
#include <string>
#include <string_view>

namespace app {

// `text` with control characters (C0, DEL, C1) and bytes that are not UTF-8 written as \xNN.
// Other UTF-8, and plain ASCII, is kept as it is.
std::string printable(std::string_view text);

}  // namespace app
