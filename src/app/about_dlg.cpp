/*
 * Fills the About box from its dialog description and has OK close it.
 */
#include "app/about_dlg.h"

#include <QPushButton>

#include "app/dialog_widgets.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    const velior::DialogWidgets widgets(*this, velior::kAboutBox);
    auto* ok = widgets.Take<QPushButton>(IDOK, "okButton");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Focus here lets the space bar press OK at once.
    ok->setFocus();
}
