#include <cstdlib>

#include "support/state_home.h"

namespace velior::test {

StateHome::StateHome(const std::filesystem::path& base)
{
    if (const wchar_t* old = _wgetenv(L"LOCALAPPDATA")) saved = old;
    _wputenv_s(L"LOCALAPPDATA", base.c_str());
}

StateHome::~StateHome()
{
    // An empty value removes the variable.
    _wputenv_s(L"LOCALAPPDATA", saved ? saved->c_str() : L"");
}

}  // namespace velior::test
