// The names the key scripts give the host keys that type no character ({enter}, {run}),
// shared by the runner's script reader and the session's key recorder.
#pragma once

#include <cstdint>

#include "input/key-handler.hpp"

namespace ks700::input {

struct NamedKey {
  const char* name;
  std::uint32_t virtual_key;
  bool ctrl;
};

inline constexpr NamedKey kNamedKeys[] = {
    {"enter", vk::kReturn, false}, {"home", vk::kHome, false},    {"end", vk::kEnd, false},
    {"up", vk::kUp, false},        {"down", vk::kDown, false},    {"left", vk::kLeft, false},
    {"right", vk::kRight, false},  {"del", vk::kDelete, false},   {"bs", vk::kBack, false},
    {"ins", vk::kInsert, false},   {"tab", vk::kTab, false},      {"stop", vk::kEscape, false},
    {"run", vk::kF8, false},       {"ready", vk::kF9, false},     {"pi", vk::kF4, false},
    {"ex", vk::kF3, false},        {"copy", 'C', true},           {"paste", 'V', true},
    {"kp+", vk::kAdd, false},      {"kp-", vk::kSubtract, false}, {"kp*", vk::kMultiply, false},
    {"kp/", vk::kDivide, false},   {"kp.", vk::kDecimal, false},
};

}  // namespace ks700::input
