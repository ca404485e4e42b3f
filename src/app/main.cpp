/*
 * Answers --version and --help on standard output and hands any other command line to the
 * application object.
 */
#include <QStringList>
#include <cstdio>

#include "app/command_line.h"
#include "app/velior_app.h"
#include "res/version.h"

int main(int argc, char** argv)
{
    // Answered before Qt starts, so that they need no display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const velior::WindowCommandLine line = velior::ParseWindowCommandLine(arguments);
    if (line.action == velior::WindowCommandLine::PRINT_VERSION) {
        std::printf("%s\n", velior::kVersionLine);
        return 0;
    }
    if (line.action == velior::WindowCommandLine::PRINT_HELP) {
        std::fputs(velior::WindowHelpText().toUtf8().constData(), stdout);
        return 0;
    }
    // Qt's own options, such as -platform, count as unknown in the parse above, so a usage error
    // must not end the program before this point.
    CVeliorApp app(argc, argv);
    return app.InitInstance();
}
