// The coroutine header, picked for the compiler at hand: g++ ships
// <coroutine>, the web toolchain's libc++ only <experimental/coroutine>.
#pragma once

#if __has_include(<coroutine>) && !defined(LUMI_EXPERIMENTAL_COROUTINE)
#include <coroutine>
namespace lumi::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace lumi::coro
#else
#include <experimental/coroutine>
namespace lumi::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace lumi::coro
#endif
