// Every caption of the three Qt dialogs fits its box in each language, measured with the dialog's
// font at 96 and 192 DPI (the size a 4K laptop screen gives it): the boxes are in dialog units of
// that font, and so are the rooms the captions get (support/caption_room.h). The halftone list's
// entries fit its closed box, and each dialog's title its title bar.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <cmath>
#include <string>

#include "app/dialog_units.h"
#include "lang/translate.h"
#include "picture/halftone_names.h"
#include "res/dialog_templates.h"
#include "support/caption_room.h"
#include "window/dialog_captions.h"

namespace velior::test {
namespace {

TEST(CaptionLayoutTest, EveryCaptionFitsItsBoxInEachLanguageAt96And192Dpi)
{
    for (const int dpi : {96, 192}) {
        QFont font = DialogFont();
        font.setPixelSize(static_cast<int>(std::lround(kDialogFontPoints * dpi / 72.0)));
        const DialogUnits units(font);
        const QFontMetrics metrics(font);
        const auto measure = [&](const std::string& text) {
            return metrics.horizontalAdvance(QString::fromStdString(text));
        };
        for (const Language language : kLanguages) {
            SetLanguage(language);
            const std::string where = std::string(LanguageCode(language)) + " at " + std::to_string(dpi) + " DPI: ";
            for (const DialogTemplate* dialog : {&kAboutBox, &kMainWindow, &kWriteDialog}) {
                const std::string title = ShownCaption(dialog->caption);
                EXPECT_LE(measure(title), units.X(TitleRoom(*dialog))) << where << title;
                for (const DialogControl& control : dialog->controls) {
                    const std::optional<CaptionRoom> room = RoomOf(control);
                    if (!room) continue;
                    const std::string caption = ShownCaption(control.caption);
                    EXPECT_TRUE(FitsInLines(caption, room->lines, units.X(room->width), measure))
                        << where << caption << ": " << measure(caption) << " px in " << room->lines << " line(s) of "
                        << units.X(room->width) << " px";
                }
            }
            for (const DialogControl& control : kMainWindow.controls) {
                if (control.id != IDC_HALFTONE_LIST) continue;
                for (const HalftoneName& name : kHalftoneNames) {
                    const std::string entry = Tr(name.label.data());
                    EXPECT_LE(measure(entry), units.X(ListEntryRoom(control))) << where << entry;
                }
            }
        }
    }
    SetLanguage(Language::RUSSIAN);
}

}  // namespace
}  // namespace velior::test
