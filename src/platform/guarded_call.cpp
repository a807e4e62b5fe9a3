/*
 * Writes a caught exception to the error log, with its message when there is one.
 */
#include "platform/guarded_call.h"

#include "platform/log.h"

namespace lumi::detail {

void LogCaughtException(std::string_view where, const char* what) {
  if (what) {
    Log::Error("Exception in {}: {}", where, what);
  } else {
    Log::Error("Exception in {}", where);
  }
}

}  // namespace lumi::detail
