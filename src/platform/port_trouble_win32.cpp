// Serial adapters in trouble on Windows: a present device node of a known serial chip, of any class
// (without its driver it is in no class of ports), whose status has a problem.

#include <windows.h>
// after windows.h, whose types they use
#include <cfgmgr32.h>
#include <setupapi.h>

#include "platform/device_properties_win32.h"
#include "platform/port_description.h"
#include "platform/port_trouble.h"

namespace velior {

std::vector<PortTrouble> PortTroubles()
{
    std::vector<PortTrouble> troubles;
    HDEVINFO set = SetupDiGetClassDevsW(nullptr, nullptr, nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE) return troubles;
    SP_DEVINFO_DATA node{};
    node.cbSize = sizeof(node);
    for (DWORD index = 0; SetupDiEnumDeviceInfo(set, index, &node); ++index) {
        PortTrouble trouble;
        ReadUsbIds(DeviceProperty(set, node, SPDRP_HARDWAREID), trouble.vendorId, trouble.productId);
        if (!IsSerialChipVendor(trouble.vendorId)) continue;
        ULONG status = 0;
        ULONG problem = 0;
        if (CM_Get_DevNode_Status(&status, &problem, node.DevInst, 0) != CR_SUCCESS || !(status & DN_HAS_PROBLEM))
            continue;
        trouble.problem = static_cast<int>(problem);
        trouble.product = DeviceProperty(set, node, SPDRP_FRIENDLYNAME);
        if (trouble.product.empty()) trouble.product = DeviceProperty(set, node, SPDRP_DEVICEDESC);
        trouble.driver = DeviceProperty(set, node, SPDRP_SERVICE);
        trouble.driverVersion = DeviceKeyText(set, node, DIREG_DRV, L"DriverVersion");
        troubles.push_back(std::move(trouble));
    }
    SetupDiDestroyDeviceInfoList(set);
    return troubles;
}

}  // namespace velior
