#pragma once
// What velior's command line asks for: `velior [PICTURE]` opens the window with that picture
// loaded (so that file managers can open a picture with it); --version and --help (-h) print and
// end. Qt's own options (-platform, -display, ...) are taken by QApplication before the picture
// is looked for; --version and --help are answered before Qt starts, so they need no display.

#include <QString>
#include <QStringList>

namespace velior {

struct WindowCommandLine {
    enum Action { RUN_WINDOW, PRINT_VERSION, PRINT_HELP, USAGE_ERROR };
    Action action = RUN_WINDOW;
    QString picture;  // RUN_WINDOW: the picture to open, empty for none
    QString error;    // USAGE_ERROR: what is wrong, in Russian
};

// arguments: without the program's name. --version and --help win wherever they stand before "--".
WindowCommandLine ParseWindowCommandLine(const QStringList& arguments);

QString WindowHelpText();

}  // namespace velior
