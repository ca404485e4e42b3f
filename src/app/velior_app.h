#pragma once
// CVeliorApp: the program's application object. It names the program (after the executable's file
// name without extension: the caption of every message box), its settings key (nothing is stored
// under it: the windows remember under "Velior", QtSettingsStore) and version, starts in the
// windows' language (window/window_language.h), which Qt's own texts follow (the buttons of the
// message boxes, the open-file dialog: app/qt_language.h), gives every window the application icon, registers the
// write dialog's progress event, and runs the main window modally on the user's settings store; the
// program ends when that window closes. The font configuration is read beside Qt's start
// (FontConfigurationPreload, the first base so that it starts first).

#include <QApplication>

#include "app/font_preload.h"
#include "app/system_end.h"

class CVeliorApp : private velior::FontConfigurationPreload, public QApplication {
public:
    static constexpr char kSettingsKey[] = "QS480A Velior Application";

    CVeliorApp(int& argc, char** argv);

    // Runs the main window, with the picture the command line names loaded, until it is closed;
    // the process's exit code (2 for a command line it cannot take; 128 + the signal's number when
    // the system ended it, CSystemEnd).
    int InitInstance();

private:
    CSystemEnd systemEnd;
    int& argumentCount;      // argc, past Qt's own options
    char** systemArguments;  // argv as the system gave it, past Qt's own options
};
