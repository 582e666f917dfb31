#pragma once

// The coroutine support of the standard library the game is built with: <coroutine> where the
// library has it, the older <experimental/coroutine> otherwise (the WebAssembly toolchain's).
// Engine code names these types through Coro:: only.
#if __has_include(<coroutine>)
#include <coroutine>
namespace Brindlewood::Engine::Coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace Brindlewood::Engine::Coro
#else
#include <experimental/coroutine>
namespace Brindlewood::Engine::Coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace Brindlewood::Engine::Coro
#endif
