/*
 * Sorts the arguments into pictures and options in one pass. Errors are kept until the loop ends,
 * while --version and --help return at once, so these two win even over an unknown option before
 * them.
 */
#include "app/command_line.h"

namespace velior {

WindowCommandLine ParseWindowCommandLine(const QStringList& arguments)
{
    WindowCommandLine line;
    QStringList pictures;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        // A lone "-" counts as a picture name, and after "--" so does everything else: "-- -a.png"
        // opens -a.png.
        if (optionsEnded || argument == QLatin1String("-") || !argument.startsWith(QLatin1Char('-'))) {
            pictures << argument;
        } else if (argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (argument == QLatin1String("--version")) {
            return {WindowCommandLine::PRINT_VERSION, {}, {}};
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            return {WindowCommandLine::PRINT_HELP, {}, {}};
        } else if (line.error.isEmpty()) {
            // The first unknown option is the one reported; later ones leave the text alone.
            line.error = QStringLiteral("неизвестный параметр %1").arg(argument);
        }
    }
    // An unknown option goes before a surplus picture. For a.png b.png c.png the message names
    // b.png.
    if (line.error.isEmpty() && pictures.size() > 1)
        line.error = QStringLiteral("лишний аргумент «%1»: окно открывает одно изображение").arg(pictures[1]);
    if (!line.error.isEmpty()) {
        line.action = WindowCommandLine::USAGE_ERROR;
        return line;
    }
    if (!pictures.isEmpty()) line.picture = pictures.front();
    return line;
}

QString WindowHelpText()
{
    return QStringLiteral(
        "Использование: velior [PICTURE]\n"
        "Программирование логотипа ЭККА QS-480A и QS-480B через последовательный порт.\n"
        "Открывает окно программы; с PICTURE в нём сразу загружен этот рисунок.\n"
        "\n"
        "Параметры:\n"
        "  -h, --help     показать эту справку\n"
        "  --version      показать версию программы\n"
        "\n"
        "Работа из терминала, без окна: velior-cli --help\n");
}

}  // namespace velior
