// The Qt dialogs as their templates describe them: for each of the three, the caption and the
// fixed size, then every control in the template's order (the order of the Tab key and of the
// widgets), each a widget of its kind at its place in the font's dialog units, with its caption.

#include "res/dialog_templates.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <functional>
#include <memory>

#include "app/about_dlg.h"
#include "app/dialog_units.h"
#include "app/logo_view.h"
#include "app/qt_test_support.h"
#include "app/save_ecr_logo_dlg.h"
#include "app/scripted_prompts.h"
#include "app/velior_dlg.h"
#include "window/dialog_captions.h"

namespace velior::test {
namespace {

// What a widget shows as its caption; check boxes may break theirs onto two lines.
QString CaptionOf(const QWidget& widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return button->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (const auto* frame = qobject_cast<const QGroupBox*>(&widget)) return frame->title();
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) return edit->text();
    return {};
}

bool IsOfKind(const QWidget& widget, ControlKind kind)
{
    switch (kind) {
        case ControlKind::ICON:
            return qobject_cast<const QLabel*>(&widget) != nullptr && CaptionOf(widget).isEmpty();
        case ControlKind::LTEXT:
        case ControlKind::RTEXT:
        case ControlKind::CTEXT: {
            const auto* label = qobject_cast<const QLabel*>(&widget);
            const Qt::Alignment side = kind == ControlKind::LTEXT   ? Qt::AlignLeft
                                       : kind == ControlKind::RTEXT ? Qt::AlignRight
                                                                    : Qt::AlignHCenter;
            return label != nullptr && (label->alignment() & Qt::AlignHorizontal_Mask) == side;
        }
        case ControlKind::PUSHBUTTON:
        case ControlKind::DEFPUSHBUTTON: {
            const auto* button = qobject_cast<const QPushButton*>(&widget);
            return button != nullptr && button->isDefault() == (kind == ControlKind::DEFPUSHBUTTON);
        }
        case ControlKind::GROUPBOX:
            return qobject_cast<const QGroupBox*>(&widget) != nullptr;
        case ControlKind::EDITTEXT:
            return qobject_cast<const QLineEdit*>(&widget) != nullptr;
        case ControlKind::COMBOBOX:
            return qobject_cast<const QComboBox*>(&widget) != nullptr;
        case ControlKind::CHECKBOX:
            return qobject_cast<const QCheckBox*>(&widget) != nullptr;
        case ControlKind::RADIOBUTTON:
            return qobject_cast<const QRadioButton*>(&widget) != nullptr;
        case ControlKind::SLIDER:
            return qobject_cast<const QSlider*>(&widget) != nullptr;
        case ControlKind::PROGRESS:
            return qobject_cast<const QProgressBar*>(&widget) != nullptr;
        case ControlKind::VIEW:
            return qobject_cast<const CLogoView*>(&widget) != nullptr;
    }
    return false;
}

TEST(DialogTemplatesTest, EachQtDialogIsMadeOfItsTemplate)
{
    ScriptedPrompts prompts;
    WindowServices services;
    services.prompts = &prompts;
    struct Case {
        const char* name;
        const DialogTemplate& description;
        std::function<std::unique_ptr<QDialog>()> open;
    };
    const Case cases[] = {
        {"About box", kAboutBox, [] { return std::make_unique<CAboutDlg>(); }},
        {"main window", kMainWindow, [&] { return std::make_unique<CVeliorDlg>(nullptr, services); }},
        {"write dialog", kWriteDialog,
         [&] {
             LogoArea area(kLogoAreaWidth, 2);
             return std::make_unique<CSaveECRLogoDlg>(OfferWrite(area, EcrModel::QS480A, LogoPlacement::AFTER_HEADER),
                                                      nullptr, services);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QDialog> dialog = c.open();
        const DialogUnits units(dialog->font());
        EXPECT_EQ(dialog->windowTitle(), QString::fromStdString(ShownCaption(c.description.caption)));
        EXPECT_EQ(dialog->minimumSize(), units.Size(c.description.width, c.description.height));
        EXPECT_EQ(dialog->maximumSize(), dialog->minimumSize());

        // The controls; a menu is a child widget too, never on the dialog.
        QList<QWidget*> widgets = dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        widgets.removeIf([](const QWidget* widget) { return qobject_cast<const QMenu*>(widget) != nullptr; });
        ASSERT_EQ(widgets.size(), static_cast<qsizetype>(c.description.controls.size()));
        for (std::size_t i = 0; i < c.description.controls.size(); ++i) {
            const DialogControl& control = c.description.controls[i];
            const QWidget& widget = *widgets[static_cast<qsizetype>(i)];
            SCOPED_TRACE(std::to_string(i) + " " + control.caption + " " + std::to_string(control.id));
            EXPECT_TRUE(IsOfKind(widget, control.kind)) << widget.metaObject()->className();
            // A control without a caption shows what the program puts there.
            if (*control.caption != '\0') {
                EXPECT_EQ(CaptionOf(widget), QString::fromStdString(ShownCaption(control.caption)));
            }
            const DialogBox& box = control.box;
            const QRect place = units.Rect(box.x, box.y, box.width, box.height);
            EXPECT_EQ(widget.pos(), place.topLeft());
            EXPECT_EQ(widget.width(), place.width());
            // A drop-down list's box is its list dropped down; it stands closed as Windows has it.
            const int height =
                control.kind == ControlKind::COMBOBOX ? QFontMetrics(dialog->font()).height() + 8 : place.height();
            EXPECT_EQ(widget.height(), height);
        }
    }
}

}  // namespace
}  // namespace velior::test
