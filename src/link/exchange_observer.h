#pragma once
// What CCashRegister tells an observer after each exchange with the register, for the journal:
// the bytes written, the reply gathered, how many ACK bytes went out while waiting and the
// exchange's result. Called on the link's thread right after the exchange, so an observer must
// only take note and return at once; the references hold only during the call. Without an
// observer the link counts ACK bytes and nothing more.

#include <cstddef>

#include "link/cash_register.h"

enum class ExchangeKind { WAKE_UP, COMMAND, END_SEQUENCE };

struct ExchangeRecord {
    ExchangeKind kind;
    const Bytes& sent;   // the request (or the end sequence); empty when it could not even be built
    const Bytes& reply;  // as the exchange left it; empty for the end sequence, which awaits none
    std::size_t acks;    // ACK bytes sent while waiting for the reply
    int result;          // LinkResult
};

class ExchangeObserver {
public:
    virtual ~ExchangeObserver() = default;
    virtual void OnExchange(const ExchangeRecord& record) = 0;
};

// The name of a LinkResult, as "LINK_REPLY"; "LINK_<n>" for a number that is none.
const char* LinkResultName(int result);
