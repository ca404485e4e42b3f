// A program that imports a function Windows 7 does not have (GetSystemTimePreciseAsFileTime, new in
// Windows 8): the import check must refuse it. It is built and read, never run.
#include <windows.h>

int main()
{
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    return static_cast<int>(now.dwLowDateTime & 1U);
}
