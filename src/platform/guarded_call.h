// One broken component, listener or answer must not stop the game: a call
// made through GuardedCall that throws is logged as an error, "Exception in
// {where}: {what}", and the caller goes on as if it had returned.
#pragma once

#include <concepts>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace lumi {

namespace detail {
void LogCaughtException(std::string_view where, const char* what);
}  // namespace detail

// Runs `call`. `where` names what was called ("GateWidget.Tick on
// level/layout/s02/gate_L"): text, or a function giving it, asked only when
// the call threw. True when the call returned.
template <class Call, class Where>
bool GuardedCall(Call&& call, Where&& where) {
  auto describe = [&]() -> std::string {
    if constexpr (std::invocable<Where&>) {
      return std::string(where());
    } else {
      return std::string(std::string_view(where));
    }
  };
  try {
    std::forward<Call>(call)();
    return true;
  } catch (const std::exception& e) {
    detail::LogCaughtException(describe(), e.what());
  } catch (...) {
    detail::LogCaughtException(describe(), nullptr);
  }
  return false;
}

// The same where the caller words the line: `report(what)` is told the
// exception's message ("unknown exception" for one that is not a
// std::exception) and logs it.
template <class Call, class Report>
bool GuardedCallReporting(Call&& call, Report&& report) {
  try {
    std::forward<Call>(call)();
    return true;
  } catch (const std::exception& e) {
    report(std::string_view(e.what()));
  } catch (...) {
    report(std::string_view("unknown exception"));
  }
  return false;
}

}  // namespace lumi
