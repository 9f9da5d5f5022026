/*
 * Keeps settings in memory as a map from (root, key path) to that key's named values, each a
 * 32-bit integer or a text. Reads answer none for a missing key, a missing name or a value of the
 * other type. Writes create the key on demand and always succeed. A key exists only once something
 * has been written in it or below it.
 */
#include "base/cmcMemorySettingsStore.h"

std::optional<std::int32_t>
cmcMemorySettingsStore::ReadInteger(cmcSettingsRoot root, const std::string& keyPath, const std::string& name)
{
    const auto key = keys_.find({root, keyPath});
    if (key == keys_.end())
        return std::nullopt;
    const auto value = key->second.find(name);
    // A text stored under this name makes ReadInteger answer none, even though the name exists.
    if (value == key->second.end() || !std::holds_alternative<std::int32_t>(value->second))
        return std::nullopt;
    return std::get<std::int32_t>(value->second);
}

std::optional<std::string> cmcMemorySettingsStore::ReadText(cmcSettingsRoot root, const std::string& keyPath,
                                                            const std::string& name)
{
    const auto key = keys_.find({root, keyPath});
    if (key == keys_.end())
        return std::nullopt;
    const auto value = key->second.find(name);
    if (value == key->second.end() || !std::holds_alternative<std::string>(value->second))
        return std::nullopt;
    return std::get<std::string>(value->second);
}

bool cmcMemorySettingsStore::WriteInteger(cmcSettingsRoot root, const std::string& keyPath,
                                          const std::string& name, std::int32_t value)
{
    // operator[] creates the key and the value. Writing again replaces the value and its type, so
    // WriteText "5" followed by WriteInteger 5 leaves an integer.
    keys_[{root, keyPath}][name] = value;
    return true;
}

bool cmcMemorySettingsStore::WriteText(cmcSettingsRoot root, const std::string& keyPath,
                                       const std::string& name, const std::string& value)
{
    keys_[{root, keyPath}][name] = value;
    return true;
}

bool cmcMemorySettingsStore::DeleteKey(cmcSettingsRoot root, const std::string& keyPath,
                                       const std::string& subkey)
{
    // True whenever keyPath or any key below it exists, even when the subkey is absent and zero
    // keys are erased.
    return cmcEraseSubkey(keys_, root, keyPath, subkey).has_value();
}
