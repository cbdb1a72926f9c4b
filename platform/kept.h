// An object kept for the whole run and never destroyed, for the program's static objects.
//
// When the display is lost, Qt's X plug-in ends the run with exit(1) from inside the event loop.
// exit() runs the destructors of static objects while the event loop, and whatever handler it is
// in, is still on the stack: a window, a menu bar, a module's player or a table of handlers torn
// down there is torn down under code that still uses it. A static object with work in its
// destructor is therefore a Kept one: made at its first use, as a function's static is, and left
// as it is at the end of the run, whichever way the run ends. Its memory stays reachable, so a
// leak checker does not count it.
#pragma once

#include <new>
#include <type_traits>
#include <utility>

namespace platform {

template <class T>
class Kept {
 public:
  template <class... Args>
  explicit Kept(Args&&... args) {
    if constexpr (std::is_aggregate_v<T>)
      ::new (static_cast<void*>(storage_)) T{std::forward<Args>(args)...};
    else
      ::new (static_cast<void*>(storage_)) T(std::forward<Args>(args)...);
  }
  Kept(const Kept&) = delete;
  Kept& operator=(const Kept&) = delete;
  // No destructor of its own: the object inside is never destroyed.

  T& operator*() { return *get(); }
  const T& operator*() const { return *get(); }
  T* operator->() { return get(); }
  const T* operator->() const { return get(); }
  T* get() { return std::launder(reinterpret_cast<T*>(storage_)); }
  const T* get() const { return std::launder(reinterpret_cast<const T*>(storage_)); }

 private:
  alignas(T) unsigned char storage_[sizeof(T)];
};

}  // namespace platform
