#pragma once
// What the C++20 standard library of every toolchain we build with may lack, in one place.
// The browser build's libc++ has coroutines only as <experimental/coroutine>, no std::bit_cast
// and no std::from_chars for floating point; the desktop's libstdc++ has all three, and these
// names are then the standard ones.
//
//   compat::coroutine_handle, compat::suspend_always   the coroutine support types
//   compat::BitCast<To>(from)                           std::bit_cast
//   compat::FromChars(first, last, double&)             std::from_chars for a double
//   compat::HAS_THREADS                                 whether std::thread can start one
//                                                       (the page runs on one thread)

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
namespace compat {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace compat
#else
#include <experimental/coroutine>
namespace compat {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace compat
#endif

#if __has_include(<bit>)
#include <bit>
#endif

namespace compat {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool HAS_THREADS = false;
#else
inline constexpr bool HAS_THREADS = true;
#endif

template <typename To, typename From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) To BitCast(const From& from)
noexcept {
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  To to;
  std::memcpy(&to, &from, sizeof(To));
  return to;
#endif
}

// A double in the plain decimal form std::from_chars reads (no leading blanks or '+', no hex
// prefix), with its result codes: invalid_argument when nothing was read, result_out_of_range
// when the value does not fit.
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(first, last, value);
#else
  std::from_chars_result none{first, std::errc::invalid_argument};
  if (first == last) return none;
  const char* p = first;
  if (*p == '-') ++p;
  if (p == last) return none;
  // strtod reads blanks, '+' and hex that from_chars does not.
  if (*p == '+' || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
    return none;
  if (*p == '0' && p + 1 < last && (p[1] == 'x' || p[1] == 'X')) {
    value = (p != first) ? -0.0 : 0.0;
    return {p + 1, std::errc()};
  }
  std::string copy(first, last);  // strtod needs an end
  char* end = nullptr;
  errno = 0;
  double parsed = std::strtod(copy.c_str(), &end);
  if (end == copy.c_str()) return none;
  const char* stop = first + (end - copy.c_str());
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = parsed;
  return {stop, std::errc()};
#endif
}

}  // namespace compat
