/*
 * Gives the calling thread COM, which creating the WIC factory needs.
 */
#include "picture/wic_imaging.h"

namespace velior {

ComApartment::ComApartment()
{
    const HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    owned = SUCCEEDED(result);
    // RPC_E_CHANGED_MODE means COM already runs here in another apartment: usable, but not ours to
    // uninitialise.
    usable = owned || result == RPC_E_CHANGED_MODE;
}

ComApartment::~ComApartment()
{
    if (owned) CoUninitialize();
}

ComPtr<IWICImagingFactory> CreateImagingFactory()
{
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))))
        return nullptr;
    return factory;
}

}  // namespace velior
