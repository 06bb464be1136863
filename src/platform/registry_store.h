#pragma once
// A read-only key/value store in the shape of the Windows registry: keys are
// backslash-separated paths under a root, each key holds named string or
// integer values and sub-keys. The game asks it for the user's folders and for
// the maker's sibling products; on Linux the real answers come from XDG
// (platform/xdg_folders.h) and everything else finds nothing unless a store is
// configured. TMemoryRegistryStore is that configurable store and the fake the
// tests fill.
//
// Key and value names compare ignoring ASCII case, as the registry does;
// sub-key names are reported as they were stored. Leading and trailing
// backslashes of a key path are ignored.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace px {

enum class TRegRoot : uint8_t { CurrentUser, LocalMachine };

enum class TRegKeyState : uint8_t {
    Missing,     // no such key
    Unreadable,  // the key exists but may not be opened for reading
    Readable,
};

// A stored value: a string (UTF-8) or a 32-bit integer.
using TRegValue = std::variant<std::string, int32_t>;

class TRegistryStore {
public:
    virtual ~TRegistryStore() = default;

    virtual TRegKeyState KeyState(TRegRoot root, std::string_view key) const = 0;
    // The value, or nothing when the key is missing or unreadable or has no
    // value of that name.
    virtual std::optional<TRegValue> ReadValue(TRegRoot root, std::string_view key,
                                               std::string_view name) const = 0;
    // The names of the key's direct sub-keys, in the order they were added;
    // empty when the key is missing or unreadable.
    virtual std::vector<std::string> SubKeyNames(TRegRoot root, std::string_view key) const = 0;
};

// Normalises a key path for lookup: no leading or trailing backslash, ASCII
// letters lower-cased.
inline std::string RegKeyLookupName(std::string_view key) {
    while (!key.empty() && key.front() == '\\') key.remove_prefix(1);
    while (!key.empty() && key.back() == '\\') key.remove_suffix(1);
    std::string out(key);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The store that knows nothing: every key is missing.
class TEmptyRegistryStore final : public TRegistryStore {
public:
    TRegKeyState KeyState(TRegRoot, std::string_view) const override { return TRegKeyState::Missing; }
    std::optional<TRegValue> ReadValue(TRegRoot, std::string_view, std::string_view) const override {
        return std::nullopt;
    }
    std::vector<std::string> SubKeyNames(TRegRoot, std::string_view) const override { return {}; }
};

// A store held in memory. Setting a value creates its key and every parent
// key, so the parents list it as a sub-key.
class TMemoryRegistryStore final : public TRegistryStore {
public:
    // Creates the key (and its parents) when missing; `readable` false makes a
    // key that exists but cannot be opened.
    void AddKey(TRegRoot root, std::string_view key, bool readable = true) {
        Touch(root, key).Readable = readable;
    }
    void SetString(TRegRoot root, std::string_view key, std::string_view name, std::string value) {
        Touch(root, key).Values[RegKeyLookupName(name)] = TRegValue(std::move(value));
    }
    void SetInteger(TRegRoot root, std::string_view key, std::string_view name, int32_t value) {
        Touch(root, key).Values[RegKeyLookupName(name)] = TRegValue(value);
    }

    TRegKeyState KeyState(TRegRoot root, std::string_view key) const override {
        const Key* k = Find(root, key);
        if (!k) return TRegKeyState::Missing;
        return k->Readable ? TRegKeyState::Readable : TRegKeyState::Unreadable;
    }
    std::optional<TRegValue> ReadValue(TRegRoot root, std::string_view key,
                                       std::string_view name) const override {
        const Key* k = Find(root, key);
        if (!k || !k->Readable) return std::nullopt;
        auto it = k->Values.find(RegKeyLookupName(name));
        if (it == k->Values.end()) return std::nullopt;
        return it->second;
    }
    std::vector<std::string> SubKeyNames(TRegRoot root, std::string_view key) const override {
        const Key* k = Find(root, key);
        if (!k || !k->Readable) return {};
        return k->Children;
    }

private:
    struct Key {
        bool Readable = true;
        std::map<std::string, TRegValue> Values;  // by lower-cased name
        std::vector<std::string> Children;        // names as stored, in order of creation
    };
    using Path = std::pair<TRegRoot, std::string>;

    const Key* Find(TRegRoot root, std::string_view key) const {
        auto it = keys_.find(Path(root, RegKeyLookupName(key)));
        return it == keys_.end() ? nullptr : &it->second;
    }

    Key& Touch(TRegRoot root, std::string_view key) {
        while (!key.empty() && key.front() == '\\') key.remove_prefix(1);
        while (!key.empty() && key.back() == '\\') key.remove_suffix(1);
        Key* parent = &keys_[Path(root, std::string())];
        size_t start = 0;
        while (start < key.size()) {
            size_t end = key.find('\\', start);
            if (end == std::string_view::npos) end = key.size();
            const std::string_view part = key.substr(start, end - start);
            const std::string lookup = RegKeyLookupName(key.substr(0, end));
            auto [it, made] = keys_.try_emplace(Path(root, lookup));
            if (made && !part.empty()) parent->Children.emplace_back(part);
            parent = &it->second;
            start = end + 1;
        }
        return *parent;
    }

    std::map<Path, Key> keys_;
};

}  // namespace px
