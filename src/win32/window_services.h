#pragma once
// What the Win32 windows stand on; tests replace the parts they control. Each must outlive the
// windows.

#include "win32/logo_view.h"
#include "win32/prompts.h"

namespace velior::win32 {

struct WindowServices {
    Prompts* prompts = &Prompts::Standard();
    PictureDecoder decode;
};

}  // namespace velior::win32
