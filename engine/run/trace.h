#pragma once
// The trace: one JSON object per line for what a person would notice (scene loads, taps,
// dialogs, downloads...). Tests, the demo and scripted runs read it. Main thread only.

#include <nlohmann/json_fwd.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Trace {

// The value of one field of an event: null, a flag, a whole number, a number or a text. A
// field that holds a list or an object goes through EmitJson.
class Value {
 public:
  using Variant = std::variant<std::nullptr_t, bool, int64_t, uint64_t, double, std::string>;

  Value(std::nullptr_t) {}
  Value(bool flag) : value_(flag) {}
  template <std::signed_integral T>
  Value(T number) : value_(static_cast<int64_t>(number)) {}
  template <std::unsigned_integral T>
  requires(!std::same_as<T, bool>) Value(T number) : value_(static_cast<uint64_t>(number)) {}
  template <std::floating_point T>
  Value(T number) : value_(static_cast<double>(number)) {}
  Value(const char* text) : value_(std::string(text)) {}
  Value(std::string text) : value_(std::move(text)) {}
  Value(std::string_view text) : value_(std::string(text)) {}

  const Variant& Get() const { return value_; }

 private:
  Variant value_;
};

using Field = std::pair<std::string, Value>;

// Writes the trace to a file, or to stdout for "-". Without a sink, events are only kept
// for listeners.
bool OpenFile(const std::string& path);
void Close();

// Emits {"event": name, "t": seconds since start, ...fields}.
void Emit(const std::string& name, std::initializer_list<Field> fields = {});
void Emit(const std::string& name, const std::vector<Field>& fields);
// The same with fields of any JSON kind (`fields` is an object); the caller includes
// <nlohmann/json.hpp>.
void EmitJson(const std::string& name, const nlohmann::json& fields);

// Called for every event (the script's wait-for, tests). Returns an id for RemoveListener.
int AddListener(std::function<void(const nlohmann::json&)> listener);
void RemoveListener(int id);
void ClearListeners();

}  // namespace Trace
