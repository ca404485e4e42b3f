/*
 * Prepares a write from a picture area, model and placement, or a refusal when there is no picture
 * to write, and tells what follows once a write has ended.
 */
#include "write/write_offer.h"

#include "res/strings.h"

namespace velior {

WriteOffer OfferWrite(const LogoArea& area, EcrModel model, LogoPlacement placement)
{
    return {BuildCommandList(area, model, placement), WakeUpFor(model), model, placement, {}};
}

OfferedWrite OfferWrite(const LogoPreview& preview, EcrModel model, LogoPlacement placement)
{
    // Tested first, so without a black and white picture no command list is built.
    if (!preview.HasBlackAndWhite()) return {std::nullopt, Refusal{Severity::WARNING, Tr(strings::kNoPicture)}};
    return {OfferWrite(preview.Area(), model, placement), std::nullopt};
}

std::string ZReportQuestion()
{
    return std::string(Tr(strings::kZReportWarning)) + "\n" + Tr(strings::kZReportQuestion);
}

NextWrite NextWriteAfter(WriteOutcome outcome)
{
    if (outcome == WriteOutcome::SUCCEEDED) return {true, true};
    return {ShownAs(outcome).offersRetry, false};
}

}  // namespace velior
