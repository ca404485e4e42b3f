#pragma once
// The gate before a write, the same in every front end: what the user has made (the preview, the
// ECR model, the placement) becomes the write to offer (the command list and when to wake the
// register), or the reason none is offered; the Z-report question asked before it starts; and
// what the write dialog offers once it has ended.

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

// The write of a logo area that is ready to send (velior-cli's, from a picture it decoded).
WriteOffer OfferWrite(const LogoArea& area, EcrModel model, LogoPlacement placement);
// The write of what the preview shows; without a black-and-white picture, the no-picture warning.
OfferedWrite OfferWrite(const LogoPreview& preview, EcrModel model, LogoPlacement placement);

// The question before every write (the Z-report must be made first), its two lines joined by "\n".
std::string ZReportQuestion();

// What the write dialog offers once a write's outcome has been shown. After a success the same
// logo can go to the next register (the one then chosen), whose Z-report must be made first, so
// the question is asked again; a write that failed or ended incomplete is tried again on the same
// register without it (ShownAs's offersRetry); after a stop the dialog closes.
struct NextWrite {
    bool offered;      // "Записать" and "Найти ЭККА" enabled again
    bool asksZReport;  // the next write asks the Z-report question first

    bool operator==(const NextWrite&) const = default;
};
NextWrite NextWriteAfter(WriteOutcome outcome);

}  // namespace velior
