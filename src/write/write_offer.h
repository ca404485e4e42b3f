#pragma once
// The gate before a write, the same in every front end: what the user has made (the preview, the
// ECR model, the placement) becomes the write to offer (the command list and when to wake the
// register), or the reason none is offered; and the Z-report question asked before it starts.

#include <optional>
#include <string>

#include "picture/command_list.h"
#include "picture/logo_preview.h"
#include "write/write_outcome.h"
#include "write/writer_thread.h"

namespace velior {

struct WriteOffer {
    CommandList commands;
    WakeUp wakeUp = WakeUp::EVERY_COMMAND;
    // What the list was built for, for the journal; none for a command file sent as it is.
    std::optional<EcrModel> model;
    std::optional<LogoPlacement> placement;
    // The file the list was made from, by its name without the folder, for history.csv: the
    // picture, or the command file that `send` reads; empty for standard input.
    std::string picture;
};

// Why no write is offered, as the user is told it.
struct Refusal {
    Severity severity;
    std::string text;  // UTF-8
};

// Either an offer or a refusal.
struct OfferedWrite {
    std::optional<WriteOffer> offer;
    std::optional<Refusal> refusal;
};

// QS-480A is woken before every command, QS-480B once per run.
WakeUp WakeUpFor(EcrModel model);

// The write of a logo area that is ready to send (velior-cli's, from a picture it decoded).
WriteOffer OfferWrite(const LogoArea& area, EcrModel model, LogoPlacement placement);
// The write of what the preview shows; without a black-and-white picture, the no-picture warning.
OfferedWrite OfferWrite(const LogoPreview& preview, EcrModel model, LogoPlacement placement);

// The question before every write (the Z-report must be made first), its two lines joined by "\n".
std::string ZReportQuestion();

}  // namespace velior
