#include "app/dialog_widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "app/logo_view.h"
#include "app/vertical_slider.h"
#include "window/dialog_captions.h"

namespace velior {
namespace {

constexpr int kIconPixels = 32;
// A drop-down list's height in a template is that of the list dropped down; Windows makes its
// closed box the font's height and this many pixels more (a margin of 1 about the line, edges of 3).
constexpr int kClosedListExtra = 8;

// The group frames drawn from a style sheet: the style's own frame is a picture, and reading it
// loads every picture-format plugin installed before the window's first paint.
constexpr char kGroupFrameStyle[] =
    "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 1.4em; }"
    "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; }";

bool Has(const DialogControl& control, unsigned long style)
{
    return (control.style & style) == style;
}

QString Caption(const DialogControl& control)
{
    return QString::fromStdString(ShownCaption(control.caption));
}

QLabel* MakeText(QWidget* parent, Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    // Shown as it is: no markup, no mnemonics.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

// A check box's caption; a caption wider than its box goes on two lines, as a multi-line Windows
// check box does: the box beside the size box is no wider than the window leaves, and many fonts
// need more.
void ShowCheckBoxCaption(QCheckBox& check, const DialogControl& control, const DialogUnits& units)
{
    QString caption = Caption(control);
    check.setText(caption);
    if (Has(control, BS_MULTILINE) && check.sizeHint().width() > units.X(control.box.width) &&
        caption.contains(QLatin1Char(' '))) {
        caption[caption.lastIndexOf(QLatin1Char(' '))] = QLatin1Char('\n');
        check.setText(caption);
    }
}

QSlider* MakeSlider(QWidget* parent, const DialogControl& control)
{
    QSlider* slider = Has(control, TBS_VERT) ? new VerticalSlider(parent) : new QSlider(parent);
    slider->setOrientation(Has(control, TBS_VERT) ? Qt::Vertical : Qt::Horizontal);
    slider->setTickPosition(QSlider::NoTicks);
    return slider;
}

QLineEdit* MakeEdit(QWidget* parent, const DialogControl& control)
{
    auto* edit = new QLineEdit(Caption(control), parent);
    edit->setReadOnly(Has(control, ES_READONLY));
    if (Has(control, ES_CENTER)) edit->setAlignment(Qt::AlignCenter);
    return edit;
}

QProgressBar* MakeProgress(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setTextVisible(false);
    return bar;
}

QLabel* MakeIcon(QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icon->setPixmap(QApplication::windowIcon().pixmap(kIconPixels, kIconPixels));
    icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return icon;
}


}  // namespace

DialogWidgets::DialogWidgets(QDialog& dialog, const DialogTemplate& description)
    : dialog(dialog), description(description), units(SetUpDialog(dialog, description.width, description.height))
{
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint);
    for (const DialogControl& control : description.controls) {
        QWidget* widget = Make(dialog, control);
        const DialogBox& box = control.box;
        QRect place = units.Rect(box.x, box.y, box.width, box.height);
        if (control.kind == ControlKind::COMBOBOX)
            place.setHeight(QFontMetrics(dialog.font()).height() + kClosedListExtra);
        widget->setGeometry(place);
        widgets.emplace_back(&control, widget);
    }
    ShowCaptions();
}

void DialogWidgets::ShowCaptions() const
{
    dialog.setWindowTitle(QString::fromStdString(ShownCaption(description.caption)));
    for (const auto& [control, widget] : widgets) {
        // An empty caption is the program's to fill, an icon's the program's icon.
        if (*control->caption == '\0') continue;
        switch (control->kind) {
            case ControlKind::LTEXT:
            case ControlKind::RTEXT:
            case ControlKind::CTEXT:
                static_cast<QLabel*>(widget)->setText(Caption(*control));
                break;
            case ControlKind::PUSHBUTTON:
            case ControlKind::DEFPUSHBUTTON:
            case ControlKind::RADIOBUTTON:
                static_cast<QAbstractButton*>(widget)->setText(Caption(*control));
                break;
            case ControlKind::CHECKBOX:
                ShowCheckBoxCaption(*static_cast<QCheckBox*>(widget), *control, units);
                break;
            case ControlKind::GROUPBOX:
                static_cast<QGroupBox*>(widget)->setTitle(Caption(*control));
                break;
            default:
                break;
        }
    }
}

QWidget* DialogWidgets::Make(QDialog& dialog, const DialogControl& control)
{
    switch (control.kind) {
        case ControlKind::ICON:
            return MakeIcon(&dialog);
        case ControlKind::LTEXT:
            return MakeText(&dialog, Qt::AlignLeft);
        case ControlKind::RTEXT:
            return MakeText(&dialog, Qt::AlignRight);
        case ControlKind::CTEXT:
            return MakeText(&dialog, Qt::AlignHCenter);
        case ControlKind::PUSHBUTTON:
            return new QPushButton(&dialog);
        case ControlKind::DEFPUSHBUTTON: {
            auto* button = new QPushButton(&dialog);
            button->setDefault(true);
            return button;
        }
        case ControlKind::GROUPBOX: {
            auto* frame = new QGroupBox(&dialog);
            frame->setStyleSheet(QString::fromLatin1(kGroupFrameStyle));
            return frame;
        }
        case ControlKind::EDITTEXT:
            return MakeEdit(&dialog, control);
        case ControlKind::COMBOBOX:
            return new QComboBox(&dialog);
        case ControlKind::CHECKBOX:
            return new QCheckBox(&dialog);
        case ControlKind::RADIOBUTTON: {
            auto* radio = new QRadioButton(&dialog);
            if (Has(control, BS_LEFTTEXT)) radio->setLayoutDirection(Qt::RightToLeft);
            // Tab reaches the group, the arrow keys move within it.
            if (radioGroup == nullptr || Has(control, WS_GROUP)) radioGroup = new QButtonGroup(&dialog);
            radioGroup->addButton(radio);
            return radio;
        }
        case ControlKind::SLIDER:
            return MakeSlider(&dialog, control);
        case ControlKind::PROGRESS:
            return MakeProgress(&dialog);
        case ControlKind::VIEW:
            return new CLogoView(&dialog);
    }
    return nullptr;
}

bool TakeUnfocusedEnter(QKeyEvent& event)
{
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter) return false;
    event.accept();
    return true;
}

QWidget* DialogWidgets::Find(int id) const
{
    for (const auto& [control, widget] : widgets) {
        if (control->id == id) return widget;
    }
    Q_ASSERT_X(false, "DialogWidgets", "no such control in the template");
    return nullptr;
}

QButtonGroup* DialogWidgets::GroupOf(int id) const
{
    auto* radio = static_cast<QAbstractButton*>(Find(id));
    return radio->group();
}

}  // namespace velior
