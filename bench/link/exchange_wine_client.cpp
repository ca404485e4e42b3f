// The Windows side of the exchange benchmark under Wine (exchange_wine_bench.cpp runs it): opens
// the COM port given and sends the same command again and again, each exchange right after the one
// before returned, so that the far end sees each return as the start of the next request.
//   exchange_wine_client COMn COUNT
// Exit 0 when every exchange was answered.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "link/cash_register.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: exchange_wine_client COMn COUNT\n");
        return 2;
    }
    const std::string port = argv[1];
    const int count = std::atoi(argv[2]);
    CCashRegister link;
    link.timer = std::make_unique<velior::Deadline>(velior::Clock::Steady());
    if (link.port.Open(port, 115200) != PORT_OPENED) {
        std::fprintf(stderr, "%s: %s\n", port.c_str(), link.port.LastError().message().c_str());
        return 3;
    }
    int answered = 0;
    for (int i = 0; i < count; ++i) {
        Bytes reply;
        std::uint8_t status = 0;
        if (link.SendCommand("W136;1;255;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;255;", reply, status) ==
            LINK_REPLY) {
            ++answered;
        }
    }
    link.port.Close();
    if (answered != count) std::fprintf(stderr, "%d of %d exchanges answered\n", answered, count);
    return answered == count ? 0 : 1;
}
