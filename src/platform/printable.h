// Text read from a file, made safe to show on a terminal or in a log: bytes
// that are not UTF-8 never reach the screen raw.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lumi {

// Valid UTF-8 kept as it is; every byte that starts no valid sequence (a
// stray continuation byte, an overlong form, a surrogate, a code point past
// U+10FFFF, a sequence cut short) becomes U+FFFD. `replaced` counts them.
std::string ValidUtf8(std::string_view text, std::size_t* replaced = nullptr);

// One line for a message: as ValidUtf8, with control characters written as
// \xNN so that a quoted fragment cannot move the cursor or end the line.
std::string PrintableLine(std::string_view text);

}  // namespace lumi
