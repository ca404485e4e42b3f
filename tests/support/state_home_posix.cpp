/*
 * Swaps one environment variable for the object's lifetime; nested objects must end in reverse
 * order.
 */
#include <cstdlib>

#include "support/state_home.h"

namespace velior::test {

StateHome::StateHome(const std::filesystem::path& base)
{
    // A variable set but empty is saved too, distinct from unset.
    if (const char* old = std::getenv("XDG_STATE_HOME")) saved = old;
    setenv("XDG_STATE_HOME", base.c_str(), 1);
}

StateHome::~StateHome()
{
    if (saved) {
        setenv("XDG_STATE_HOME", saved->c_str(), 1);
    } else {
        unsetenv("XDG_STATE_HOME");
    }
}

}  // namespace velior::test
