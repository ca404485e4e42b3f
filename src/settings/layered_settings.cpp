#include "settings/layered_settings.h"

#include "settings/remembered_choices.h"

namespace velior {
namespace {

// The first layer's value under key that passes the key's check; a value of the wrong type or out
// of range in one layer costs that layer only.
template <typename Value, typename Read, typename Accepts>
std::optional<Value> FirstAccepted(std::initializer_list<SettingsStore*> layers, std::string_view key, Read read,
                                   Accepts accepts)
{
    for (SettingsStore* layer : layers) {
        if (std::optional<Value> value = read(*layer, key); value && accepts(key, *value)) return value;
    }
    return std::nullopt;
}

}  // namespace

LayeredSettings::LayeredSettings(SettingsStore& policy, SettingsStore& user, SettingsStore& machine)
    : policy(policy), user(user), machine(machine)
{
}

std::optional<std::string> LayeredSettings::ReadText(std::string_view key)
{
    if (!IsAdministeredKey(key)) return user.ReadText(key);
    return FirstAccepted<std::string>(
        {&policy, &user, &machine}, key, [](SettingsStore& layer, std::string_view name) { return layer.ReadText(name); },
        AcceptsText);
}

std::optional<std::int32_t> LayeredSettings::ReadNumber(std::string_view key)
{
    if (!IsAdministeredKey(key)) return user.ReadNumber(key);
    return FirstAccepted<std::int32_t>(
        {&policy, &user, &machine}, key,
        [](SettingsStore& layer, std::string_view name) { return layer.ReadNumber(name); }, AcceptsNumber);
}

// A window saves all its choices at once. A value that only repeats the machine's default, where
// the user has none of their own, is left unwritten: a default the administrator changes later
// then still reaches this user.
void LayeredSettings::WriteText(std::string_view key, std::string_view text)
{
    if (Enforced(key)) return;
    if (IsAdministeredKey(key) && !user.ReadText(key)) {
        const std::optional<std::string> byDefault = machine.ReadText(key);
        if (byDefault && AcceptsText(key, *byDefault) && *byDefault == text) return;
    }
    user.WriteText(key, text);
}

void LayeredSettings::WriteNumber(std::string_view key, std::int32_t number)
{
    if (Enforced(key)) return;
    if (IsAdministeredKey(key) && !user.ReadNumber(key)) {
        const std::optional<std::int32_t> byDefault = machine.ReadNumber(key);
        if (byDefault && AcceptsNumber(key, *byDefault) && *byDefault == number) return;
    }
    user.WriteNumber(key, number);
}

bool LayeredSettings::Enforced(std::string_view key)
{
    if (!IsAdministeredKey(key)) return false;
    // Either type: a policy holds each key as the template writes it, and a value of the other
    // type is none (it fails the check the same way).
    const std::optional<std::string> text = policy.ReadText(key);
    if (text && AcceptsText(key, *text)) return true;
    const std::optional<std::int32_t> number = policy.ReadNumber(key);
    return number && AcceptsNumber(key, *number);
}

}  // namespace velior
