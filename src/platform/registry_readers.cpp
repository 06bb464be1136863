#include "platform/registry_readers.h"

#include <variant>

namespace px {

namespace {

thread_local int32_t lastStatus = RegStatusRead;

// Checks the key as an open for reading would; false (with the status set)
// when it cannot be read.
bool OpenKey(const TRegistryStore& store, TRegRoot root, std::string_view key) {
    switch (store.KeyState(root, key)) {
        case TRegKeyState::Missing:
            lastStatus = RegStatusKeyMissing;
            return false;
        case TRegKeyState::Unreadable:
            lastStatus = RegStatusNotOpened;
            return false;
        case TRegKeyState::Readable:
            break;
    }
    return true;
}

// A value of the wanted type, or nothing (status -4) when there is none. A
// value of another type is treated as missing rather than failing the
// caller: the readers feed folder lookups and a report, where an odd entry
// must not stop the rest.
template <class T>
std::optional<T> ReadTyped(const TRegistryStore& store, TRegRoot root, std::string_view key,
                           std::string_view name) {
    if (!OpenKey(store, root, key)) return std::nullopt;
    std::optional<TRegValue> v = store.ReadValue(root, key, name);
    if (!v || !std::holds_alternative<T>(*v)) {
        lastStatus = RegStatusValueMissing;
        return std::nullopt;
    }
    lastStatus = RegStatusRead;
    return std::get<T>(std::move(*v));
}

}  // namespace

int32_t RegLastStatus() { return lastStatus; }

std::string RegReadWideString(const TRegistryStore& store, TRegRoot root, std::string_view key,
                              std::string_view valueName) {
    return ReadTyped<std::string>(store, root, key, valueName).value_or(std::string());
}

int32_t RegReadInteger(const TRegistryStore& store, TRegRoot root, std::string_view key,
                       std::string_view valueName) {
    return ReadTyped<int32_t>(store, root, key, valueName).value_or(0);
}

std::optional<std::vector<std::string>> RegGetSubKeyNames(const TRegistryStore& store, TRegRoot root,
                                                          std::string_view key) {
    if (!OpenKey(store, root, key)) return std::nullopt;
    lastStatus = RegStatusRead;
    return store.SubKeyNames(root, key);
}

}  // namespace px
