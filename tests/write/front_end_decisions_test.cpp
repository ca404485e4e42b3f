// The decisions the three front ends share, each in one place of the core: the write to offer (or
// the refusal) for what the user made, the register's number and the write dialog's lists, how an
// outcome is shown, and the open-file dialog's picture types. The windows' tests only check that
// they pass these on.

#include <gtest/gtest.h>

#include "picture/picture_filters.h"
#include "picture/preview_fit.h"
#include "res/strings.h"
#include "register/ecr_number.h"
#include "write/line_settings.h"
#include "write/write_offer.h"
#include "write/write_outcome.h"
#include "write/write_session.h"

namespace velior {
namespace {

// Builds an opaque white 40 by 40 raster with a black diagonal. It gives the offer test a picture
// that loads without any image file or decoder.
Raster DiagonalPicture()
{
    std::vector<Argb> pixels(40 * 40, 0xFFFFFFFFu);
    // Pixels lie row by row, so row i, column i is at i * 40 + i: for i = 2 that is 82, the third
    // pixel of the third row.
    for (int i = 0; i < 40; ++i) pixels[static_cast<std::size_t>(i) * 40 + i] = 0xFF000000u;
    return Raster::FromPixels(std::move(pixels), 40, 40);
}

// Each case takes a preview, a model and a placement through OfferWrite, which must return either
// an offer or a refusal, never both and never neither. The three previews cover nothing loaded, an
// empty load and a usable picture.
TEST(WriteOffer, WhatTheUserMadeBecomesTheWriteOrTheNoPictureWarning)
{
    LogoPreview undecodable;
    undecodable.LoadPicture({});
    LogoPreview ready;
    ready.LoadPicture(DiagonalPicture());
    // A logo three rows high keeps the command list short enough to count: one header and one
    // command per row make the four checked below.
    ready.SetLogoSize(100, 3);
    struct Case {
        const char* name;
        const LogoPreview* preview;
        EcrModel model;
        LogoPlacement placement;
        bool offered;
        // Read only when a write is offered; the refused cases leave it at its default.
        WakeUp wakeUp;
    };
    // Declared before the table, like the other two previews, because the cases keep only pointers
    // to them.
    const LogoPreview none;
    const Case cases[] = {
        {"no picture chosen", &none, EcrModel::QS480A, LogoPlacement::BETWEEN_RECEIPTS, false, {}},
        {"a file that did not decode", &undecodable, EcrModel::QS480B, LogoPlacement::BETWEEN_RECEIPTS, false, {}},
        {"QS-480A: woken before every command", &ready, EcrModel::QS480A, LogoPlacement::AFTER_HEADER, true,
         WakeUp::EVERY_COMMAND},
        {"QS-480B: woken once per run", &ready, EcrModel::QS480B, LogoPlacement::AFTER_ADVERTISING, true,
         WakeUp::ONCE_PER_RUN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OfferedWrite offered = OfferWrite(*c.preview, c.model, c.placement);
        // ASSERT rather than EXPECT, here and on the next line: the code below dereferences the
        // offer or the refusal, so the test has to end if the wrong one is set.
        ASSERT_EQ(offered.offer.has_value(), c.offered);
        ASSERT_EQ(offered.refusal.has_value(), !c.offered);
        if (!c.offered) {
            EXPECT_EQ(offered.refusal->severity, Severity::WARNING);
            EXPECT_EQ(offered.refusal->text, strings::kNoPicture);
            continue;
        }
        EXPECT_EQ(offered.offer->wakeUp, c.wakeUp);
        // The expected list comes from BuildCommandList itself, so this shows that the preview's
        // area, the model and the placement are passed on unchanged, not that the commands are
        // right. The count on the next line keeps two empty lists from passing as equal.
        EXPECT_EQ(offered.offer->commands, BuildCommandList(c.preview->Area(), c.model, c.placement));
        EXPECT_EQ(offered.offer->commands.size(), 4u);  // the header and three rows
    }
    EXPECT_EQ(ZReportQuestion(), std::string(strings::kZReportWarning) + "\n" + strings::kZReportQuestion);
    // The windows' two model buttons: only QS-480A chosen is QS-480A.
    EXPECT_EQ(ChosenModel(true), EcrModel::QS480A);
    EXPECT_EQ(ChosenModel(false), EcrModel::QS480B);
}

// Parse takes exactly two digits, and an accepted number must give back the same text, leading
// zero included.
TEST(EcrNumber, TwoDigitsFrom00To99AndNothingElse)
{
    struct Case {
        std::string text;
        // No value means that the text must be refused.
        std::optional<int> value;
    };
    // Among the refused texts, " 7", "-1", "+1" and "0a" are two characters long, so a check of
    // the length alone would let them through; a lenient number parser would accept the first
    // three.
    const Case cases[] = {{"00", 0},          {"01", 1},          {"37", 37},         {"99", 99},
                          {"7", std::nullopt}, {"100", std::nullopt}, {"", std::nullopt}, {" 7", std::nullopt},
                          {"0a", std::nullopt}, {"-1", std::nullopt}, {"+1", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        const std::optional<EcrNumber> parsed = EcrNumber::Parse(c.text);
        // Once both sides agree on whether there is a number, the dereference of c.value below is
        // valid.
        ASSERT_EQ(parsed.has_value(), c.value.has_value());
        if (!parsed) continue;
        EXPECT_EQ(parsed->Value(), *c.value);
        EXPECT_EQ(parsed->Text(), c.text);
        EXPECT_EQ(std::string({parsed->First(), parsed->Second()}), c.text);  // the wake-up's two bytes
    }
    EXPECT_EQ(EcrNumber().Text(), "01");
    // -1 and 100 are the nearest values outside the range on either side.
    EXPECT_EQ(EcrNumber::OfValue(-1), std::nullopt);
    EXPECT_EQ(EcrNumber::OfValue(100), std::nullopt);
}

// The dialog hands over positions in its lists, not texts. The first half checks the lists
// themselves, the second what ChosenLine makes of the positions, so a change in a list's order or
// length has to be matched in ChosenLine.
TEST(LineChoices, TheWriteDialogsListsAndWhatTheirEntriesStandFor)
{
    struct Case {
        const char* name;
        const ChoiceList& list;
        std::size_t count;
        const char* first;
        const char* last;
        const char* initial;
    };
    const Case cases[] = {
        {"ports", PortChoices(), 99, "COM1", "COM99", "COM1"},
        {"speeds", SpeedChoices(), 8, "4800", "128000", "4800"},
        {"numbers", EcrNumberChoices(), 100, "00", "99", "01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must hold before front() and back() are called, which are undefined on an empty list.
        ASSERT_EQ(c.list.texts.size(), c.count);
        EXPECT_EQ(c.list.texts.front(), c.first);
        EXPECT_EQ(c.list.texts.back(), c.last);
        // The list stores its initial entry as an index and the case as text. at() throws on an
        // index past the end instead of reading beyond the list.
        EXPECT_EQ(c.list.texts.at(c.list.initial), c.initial);
    }
    // Positions count from 0: port 2 is COM3 and speed 3 is 19200, while number 37 is "37" because
    // that list starts at "00". The next check takes the last entry of the port and speed lists.
    // In the final one, -1 lies before the ports, and 8 and 100 lie just past the 8 speeds and 100
    // numbers.
    EXPECT_EQ(ChosenLine(2, 3, 37), (LineSettings{"COM3", 19200, *EcrNumber::Parse("37")}));
    EXPECT_EQ(ChosenLine(98, 7, 0), (LineSettings{"COM99", 128000, *EcrNumber::Parse("00")}));
    // Nothing chosen in a list: its initial entry.
    EXPECT_EQ(ChosenLine(-1, 8, 100), (LineSettings{"COM1", 4800, EcrNumber()}));
}

// The key is published to scripts (velior-cli --json): a renamed key breaks them.
TEST(OutcomeShown, EveryOutcomeHasItsIconDialogExitCodeAndKey)
{
    struct Case {
        WriteOutcome outcome;
        OutcomeShown shown;
        // A std::string, so that the comparison is by content and not by pointer.
        std::string key;
    };
    // The keys are not all the enumerators' names in lower case: UNANSWERED is "incomplete" and
    // LINK_LOST is "line_lost". Exit code 1 is shared by the three writes that failed after the
    // port was opened; a port not opened and a stop have codes of their own.
    const Case cases[] = {
        {WriteOutcome::SUCCEEDED, {Severity::INFORMATION, false, false, 0}, "succeeded"},
        {WriteOutcome::UNANSWERED, {Severity::WARNING, false, true, 1}, "incomplete"},
        {WriteOutcome::LINK_LOST, {Severity::WARNING, false, true, 1}, "line_lost"},
        {WriteOutcome::TIMED_OUT, {Severity::CRITICAL, false, true, 1}, "timed_out"},
        {WriteOutcome::NOT_OPENED, {Severity::CRITICAL, false, true, 3}, "not_opened"},
        {WriteOutcome::STOPPED, {Severity::WARNING, true, false, 130}, "stopped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ShownAs(c.outcome), c.shown);
        EXPECT_EQ(OutcomeKey(c.outcome), c.key);
    }
}

// After a success the dialog offers the next register, behind the Z-report question; after a
// failure another try without it; after a stop nothing, as the dialog closes.
TEST(NextWrite, ASuccessOffersTheNextRegisterAfterTheZReportQuestion)
{
    struct Case {
        const char* name;
        WriteOutcome outcome;
        NextWrite next;
    };
    // The first flag says whether another write is offered, the second whether the Z-report
    // question comes before it.
    const Case cases[] = {
        {"succeeded", WriteOutcome::SUCCEEDED, {true, true}},
        {"incomplete", WriteOutcome::UNANSWERED, {true, false}},
        {"line lost", WriteOutcome::LINK_LOST, {true, false}},
        {"timed out", WriteOutcome::TIMED_OUT, {true, false}},
        {"not opened", WriteOutcome::NOT_OPENED, {true, false}},
        {"stopped", WriteOutcome::STOPPED, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NextWriteAfter(c.outcome), c.next);
    }
}

// The hint depends on the outcome and, for a time-out or unanswered commands, on whether anything
// was answered. Even one answer shows that the number and the speed fit, so only the cable is left
// to check.
TEST(OutcomeShown, WhatToCheckAfterASilentOrIncompleteWriteAndAfterNothingElse)
{
    struct Case {
        const char* name;
        WriteOutcome outcome;
        std::size_t answered;
        std::string dialog;
        std::string options;
    };
    // The same advice in two wordings: the second also names the command-line options that set the
    // number and the speed.
    const std::string settingsDialog = "Проверьте номер ЭККА, скорость и кабель.";
    const std::string settingsOptions = "Проверьте номер ЭККА (--ecr), скорость (--speed) и кабель.";
    // The outcome's own text already says to write again: the hint does not repeat it.
    const std::string cable = "Проверьте кабель.";
    const std::string lineLost = "Проверьте, что кабель и адаптер подключены, а ЭККА включен.";
    const Case cases[] = {
        {"no answer at all", WriteOutcome::TIMED_OUT, 0, settingsDialog, settingsOptions},
        {"silent part of the way", WriteOutcome::TIMED_OUT, 12, cable, cable},
        {"every command unanswered", WriteOutcome::UNANSWERED, 0, settingsDialog, settingsOptions},
        {"some commands unanswered", WriteOutcome::UNANSWERED, 200, cable, cable},
        {"the end never sent", WriteOutcome::LINK_LOST, 201, lineLost, lineLost},
        {"the line lost at the start", WriteOutcome::LINK_LOST, 0, lineLost, lineLost},
        {"success", WriteOutcome::SUCCEEDED, 201, "", ""},
        {"port not opened", WriteOutcome::NOT_OPENED, 0, "", ""},
        {"stopped by the user", WriteOutcome::STOPPED, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WhatToCheck(c.outcome, c.answered, SettingNames::DIALOG), c.dialog);
        EXPECT_EQ(WhatToCheck(c.outcome, c.answered, SettingNames::OPTIONS), c.options);
        const SessionOutcome ended{c.outcome, c.answered, 201, "Текст.", {}, {}};
        // The hint goes on a line of its own after the outcome's text; with no hint, no line break
        // is left at the end.
        EXPECT_EQ(DialogMessage(ended), c.dialog.empty() ? "Текст." : "Текст.\n" + c.dialog);
    }
    // A port that could not be opened has what to do about it from its reason.
    const SessionOutcome notOpened{WriteOutcome::NOT_OPENED, 0, 201, "Текст.", {}, "Добавьте."};
    // The outcome and the count alone give no hint for NOT_OPENED, as the table shows. This
    // overload takes the whole SessionOutcome and returns the advice held in its last field.
    EXPECT_EQ(WhatToCheck(notOpened, SettingNames::OPTIONS), "Добавьте.");
    EXPECT_EQ(DialogMessage(notOpened), "Текст.\nДобавьте.");
}

TEST(PictureFilters, EveryPictureTypeFirstThenTheFourTypesAsTheUsersKnowThem)
{
    // The input mixes letter case, repeats PNG and holds an empty entry. The first filter must
    // come out in lower case, sorted, with each type once and no blank pattern.
    const std::vector<PictureFilter> filters = PictureFiltersFor({"PNG", "jpg", "bmp", "png", "jpeg", "", "Tif"});
    ASSERT_EQ(filters.size(), 5u);
    EXPECT_EQ(filters[0].label, "Все рисунки (*.bmp;*.jpeg;*.jpg;*.png;*.tif)");
    EXPECT_EQ(filters[0].patterns, "*.bmp;*.jpeg;*.jpg;*.png;*.tif");
    EXPECT_EQ(filters[1].label, "Графичские файлы(*.bmp)");
    EXPECT_EQ(filters[1].patterns, "*.bmp");
    // The GIF filter is there although the input does not name gif: the filters after the first do
    // not depend on the list passed in.
    EXPECT_EQ(filters[2].patterns, "*.gif");
    EXPECT_EQ(filters[3].label, "Графичские файлы(*.jpeg)");
    EXPECT_EQ(filters[3].patterns, "*.jpeg");
    EXPECT_EQ(filters[4].label, "Все файлы(*.*)");
    EXPECT_EQ(filters[4].patterns, "*");
}

// The area is 192 by 200 dots. The scale is the smaller of the two whole quotients, and half of
// the space left over, rounded down, goes to the left and to the top. For 612 by 522 the quotients
// are 3 and 2, so the scale is 2, with (612 - 384) / 2 = 114 and (522 - 400) / 2 = 61. A control
// smaller than the area keeps scale 1 and offsets of 0, never a scale of 0 or a negative offset.
TEST(PreviewFit, TheLargestWholeScaleThatFitsCentred)
{
    struct Case {
        const char* name;
        int width;
        int height;
        // In order: the scale, the left offset and the top offset.
        PreviewFit fit;
    };
    const Case cases[] = {
        {"exactly the area", 192, 200, {1, 0, 0}},
        {"the 96 DPI control", 306, 261, {1, 57, 30}},
        {"just short of twice", 383, 400, {1, 95, 100}},
        {"twice each way", 384, 400, {2, 0, 0}},
        {"the 192 DPI control", 612, 522, {2, 114, 61}},
        {"height decides", 1000, 620, {3, 212, 10}},
        {"smaller than the area: top-left dots in view", 100, 150, {1, 0, 0}},
        {"empty", 0, 0, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitPreview(c.width, c.height), c.fit);
    }
}

}  // namespace
}  // namespace velior
