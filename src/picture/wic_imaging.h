#pragma once
// What the WIC decoder and encoder share: COM for the calling thread and the imaging factory.
// Windows only; nothing outside the WIC files includes this.

#include <wincodec.h>
#include <windows.h>
#include <wrl/client.h>

namespace velior {

template <typename Interface>
using ComPtr = Microsoft::WRL::ComPtr<Interface>;

// COM for the calling thread while it lives. A thread that already has COM (a window's thread, in
// its single-threaded apartment) keeps it as it is.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    bool Usable() const { return usable; }

private:
    bool usable = false;
    bool owned = false;  // this object initialised COM, and so uninitialises it
};

// The imaging factory; null when WIC is missing. Needs COM on the thread (ComApartment).
ComPtr<IWICImagingFactory> CreateImagingFactory();

}  // namespace velior
