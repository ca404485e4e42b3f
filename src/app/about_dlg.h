#pragma once
// CAboutDlg: the About box, opened from the main window's context menu: the application icon, the
// program's name and version, a notice line and OK.

#include <QDialog>

class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
