// Included first in every unit of the WebAssembly build: the C++ library that comes with
// Debian's emscripten lacks a few C++20 pieces the core uses; the compiler has them built
// in, so they are supplied here and nowhere else.
#pragma once

#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <bit>
#include <type_traits>

namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
