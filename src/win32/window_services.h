#pragma once
// What the Win32 windows stand on; tests replace the parts they control. Each must outlive the
// windows.

#include "picture/picture_change.h"
#include "picture/picture_file.h"
#include "settings/settings_store.h"
#include "win32/prompts.h"
#include "write/register_search.h"
#include "write/write_session.h"

namespace velior::win32 {

struct WindowServices {
    Prompts* prompts = &Prompts::Standard();
    PictureDecode decode = DecodePicture;  // the system's decoders (WIC), or a test's own
    WriteSession::Services write{};
    RegisterSearch::Services search{};
    SettingsStore* settings = &NothingRemembered();  // what the windows remember between runs
};

}  // namespace velior::win32
