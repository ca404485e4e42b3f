#pragma once
// Texts of a device node through SetupAPI, for the description of ports and of their troubles.

#include <windows.h>
// after windows.h, whose types it uses
#include <setupapi.h>

#include <string>

namespace velior {

// A text property of the node (SPDRP_...); of a list of texts, the first. Empty when it has none.
std::string DeviceProperty(HDEVINFO set, SP_DEVINFO_DATA& node, DWORD property);
// A text value of the node's hardware key (DIREG_DEV) or its driver's key (DIREG_DRV).
std::string DeviceKeyText(HDEVINFO set, SP_DEVINFO_DATA& node, DWORD which, const wchar_t* name);

}  // namespace velior
