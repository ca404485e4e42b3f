// Modem lines for pseudo-terminals, preloaded (LD_PRELOAD) into Wine when it runs the Windows tests.
// Wine's serial code sets DTR and RTS and reads the modem lines through TIOCMBIS, TIOCMBIC, TIOCMSET
// and TIOCMGET. A pseudo-terminal has no modem lines and refuses them, so Wine fails the DTR and
// RTS calls and cancels every pending WaitCommEvent. This library answers the four requests for
// /dev/pts/* itself, keeping the lines of each pseudo-terminal as a UART would (DTR and RTS raised
// when the device is opened), and, when VELIOR_MODEM_LOG names a file, appends every change of DTR
// or RTS to it as "DTR on", "RTS off" and so on, so that a test can follow what the line did.
// Every other request goes to the system's ioctl.

#include <dlfcn.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

using IoctlFunction = int (*)(int, unsigned long, ...);

constexpr int kLinesAtOpen = TIOCM_DTR | TIOCM_RTS;

std::mutex mutex;
std::map<std::string, int> linesByDevice;  // pseudo-terminal path -> TIOCM_ bits

// The system's function of that name, found once.
template <const char* name>
IoctlFunction System()
{
    static const auto function = reinterpret_cast<IoctlFunction>(dlsym(RTLD_NEXT, name));
    return function;
}

constexpr char kIoctl[] = "ioctl";
constexpr char kIoctlTime64[] = "__ioctl_time64";

// The pseudo-terminal fd stands for, or empty when it is none.
std::string PseudoTerminal(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[256] = {};
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length <= 0 || std::strncmp(target, "/dev/pts/", 9) != 0) return {};
    return target;
}

void Log(int before, int after)
{
    const char* path = std::getenv("VELIOR_MODEM_LOG");
    if (path == nullptr || before == after) return;
    FILE* log = std::fopen(path, "a");
    if (log == nullptr) return;
    for (const auto& [bit, name] : {std::pair{TIOCM_DTR, "DTR"}, std::pair{TIOCM_RTS, "RTS"}}) {
        if ((before & bit) != (after & bit)) std::fprintf(log, "%s %s\n", name, (after & bit) != 0 ? "on" : "off");
    }
    std::fclose(log);
}

int ModemRequest(const std::string& device, unsigned long request, int* bits)
{
    std::lock_guard<std::mutex> lock(mutex);
    auto [entry, fresh] = linesByDevice.try_emplace(device, kLinesAtOpen);
    int& lines = entry->second;
    const int before = lines;
    switch (request) {
        case TIOCMGET:
            *bits = lines;
            return 0;
        case TIOCMSET:
            lines = *bits;
            break;
        case TIOCMBIS:
            lines |= *bits;
            break;
        case TIOCMBIC:
            lines &= ~*bits;
            break;
    }
    Log(before, lines);
    return 0;
}

// The four modem-line requests on a pseudo-terminal are answered here; everything else goes to the
// system's function.
int Answer(IoctlFunction system, int fd, unsigned long request, void* argument)
{
    if (request == TIOCMGET || request == TIOCMSET || request == TIOCMBIS || request == TIOCMBIC) {
        const std::string device = PseudoTerminal(fd);
        if (!device.empty() && argument != nullptr) return ModemRequest(device, request, static_cast<int*>(argument));
    }
    return system(fd, request, argument);
}

}  // namespace

extern "C" int ioctl(int fd, unsigned long request, ...)
{
    va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    return Answer(System<kIoctl>(), fd, request, argument);
}

// A 32-bit program built with 64-bit time (Debian's 32-bit Wine is) calls this name instead of
// ioctl; glibc has it on 32-bit systems only, where this library is built with -m32.
extern "C" int __ioctl_time64(int fd, unsigned long request, ...)
{
    va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    return Answer(System<kIoctlTime64>(), fd, request, argument);
}
