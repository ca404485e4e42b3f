#pragma once
// The program's questions to the user: message boxes and the open-file dialog, behind one small
// interface so that the windows' tests can answer them without a modal loop. Every message box is
// captioned with the program's name, "Velior" (kProgramName), as the main window is. Called on
// the user-interface thread only.

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <memory>
#include <span>
#include <vector>

#include "picture/picture_filters.h"
#include "write/write_outcome.h"

class QFileDialog;
class QWidget;

namespace velior {

// One entry of the open-file dialog's type list: the text shown and the name patterns it lists
// (matched regardless of case; "*" lists every file, also one without an extension).
struct FileFilter {
    QString label;
    QStringList patterns;
};

class UserPrompts {
public:
    virtual ~UserPrompts() = default;

    // Shows text modally over parent and returns the button that closed the box.
    virtual QMessageBox::StandardButton ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok) = 0;
    // Lets the user pick an existing file, the first filter in force, starting in startFolder (empty:
    // the dialog's own start); its full path, or an empty string when the dialog was cancelled.
    virtual QString ChooseFileToOpen(QWidget* parent, const std::vector<FileFilter>& filters,
                                     const QString& startFolder) = 0;
    // Lets the user name a file to write, the first filter in force; a name typed without an
    // extension gets the chosen filter's (its first pattern's). Empty when cancelled.
    virtual QString ChooseFileToSave(QWidget* parent, const std::vector<FileFilter>& filters) = 0;

    // The real boxes and dialog; lives for the whole run.
    static UserPrompts& Standard();
};

// A type list of the core's (picture_filters.h, window/main_window_model.h) as the dialogs take it.
std::vector<FileFilter> FileFilters(std::span<const PictureFilter> filters);

// The message box icon of a severity.
QMessageBox::Icon IconOf(Severity severity);

// The open-file dialog that Standard() runs, not yet shown: for an existing file in an existing
// folder, resizable, with the filters' labels in the type list and their patterns doing the listing.
std::unique_ptr<QFileDialog> MakeOpenFileDialog(QWidget* parent, const std::vector<FileFilter>& filters);

}  // namespace velior
