#pragma once
// What the Win32 windows stand on; tests replace the parts they control. Each must outlive the
// windows.

#include "win32/logo_view.h"
#include "settings/settings_store.h"
#include "win32/prompts.h"
#include "write/register_search.h"
#include "write/write_session.h"

namespace velior::win32 {

struct WindowServices {
    Prompts* prompts = &Prompts::Standard();
    DecodeFile decode = DecodePicture;  // the system's decoders (WIC)
    WriteSession::Services write{};
    RegisterSearch::Services search{};
    SettingsStore* settings = &NothingRemembered();  // what the windows remember between runs
};

}  // namespace velior::win32
