#pragma once
// Typed readers over the read-only registry store. Each read leaves its
// outcome in RegLastStatus, so a caller that needs to tell "missing" from
// "empty" can.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry_store.h"

namespace px {

// Status of the last registry read on this thread.
inline constexpr int32_t RegStatusRead = 0;
inline constexpr int32_t RegStatusNotOpened = -1;     // key exists, could not be opened
inline constexpr int32_t RegStatusKeyMissing = -3;
inline constexpr int32_t RegStatusValueMissing = -4;  // also: a value of another type
int32_t RegLastStatus();

// The string value; "" when the key or value is missing or is not a string.
std::string RegReadWideString(const TRegistryStore& store, TRegRoot root, std::string_view key,
                              std::string_view valueName);
// The integer value; 0 when the key or value is missing or is not an integer.
int32_t RegReadInteger(const TRegistryStore& store, TRegRoot root, std::string_view key,
                       std::string_view valueName);
// The names of the key's sub-keys; nothing when the key is missing or cannot
// be opened.
std::optional<std::vector<std::string>> RegGetSubKeyNames(const TRegistryStore& store, TRegRoot root,
                                                          std::string_view key);

}  // namespace px
