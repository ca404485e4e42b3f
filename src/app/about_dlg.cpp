/*
 * Builds the whole About box in its constructor. The dialog gets its font and fixed size first,
 * and the units returned from that step place the icon, the two lines of text and the OK button.
 * Each control is a child of the dialog, so Qt deletes it together with the box.
 */
#include "app/about_dlg.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "app/dialog_units.h"
#include "res/version.h"

namespace {

// The layout, in dialog units.
constexpr int kDialogWidth = 170;
constexpr int kDialogHeight = 62;
constexpr int kIconX = 14, kIconY = 14, kIconWidth = 21, kIconHeight = 20;
constexpr int kTextX = 42, kNameY = 14, kNoticeY = 26, kTextWidth = 114, kTextHeight = 8;
constexpr int kOkX = 113, kOkY = 41, kOkWidth = 50, kOkHeight = 14;
constexpr int kIconPixels = 32;

QLabel* MakeText(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    // Shown as it is: no markup, no mnemonics.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    // CustomizeWindowHint drops the default title-bar hints, so the box has just the title, system
    // menu and close button listed here.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("About Velior"));
    const velior::DialogUnits units = velior::SetUpDialog(*this, kDialogWidth, kDialogHeight);

    auto* icon = new QLabel(this);
    // The icon is asked for in pixels while its box follows the font: with a base of 6 by 13
    // pixels, 21 by 20 units come to 32 by 33 pixels.
    icon->setPixmap(QApplication::windowIcon().pixmap(kIconPixels, kIconPixels));
    icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    units.Place(*icon, kIconX, kIconY, kIconWidth, kIconHeight);

    QLabel* name = MakeText(this, QStringLiteral("Velior, Version %1").arg(QString::fromLatin1(velior::kShortVersion)));
    units.Place(*name, kTextX, kNameY, kTextWidth, kTextHeight);
    QLabel* notice = MakeText(this, QStringLiteral("Логотип для ЭККА QS-480A"));
    units.Place(*notice, kTextX, kNoticeY, kTextWidth, kTextHeight);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    units.Place(*ok, kOkX, kOkY, kOkWidth, kOkHeight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    ok->setFocus();
}
