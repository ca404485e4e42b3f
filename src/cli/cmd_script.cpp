// velior-cli script: the command list of a picture, one command a line, alone on stdout.

#include <QFile>
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/options.h"
#include "picture/picture_logo.h"

namespace velior::cli {
namespace {

constexpr int kMaxPlacement = static_cast<int>(LogoPlacement::AFTER_ADVERTISING);
constexpr int kDefaultPlacement = static_cast<int>(LogoPlacement::BETWEEN_RECEIPTS);

int RunScript(const Args& args)
{
    Options options(
        "velior-cli script ИЗОБРАЖЕНИЕ [--model A|B] [--placement 0-3] [--width 0-192] [--height 0-200] "
        "[--threshold 0-255]",
        "Печатает список команд записи логотипа, построенный из изображения, по одной команде в строке.");
    options.SetPositional({"файл изображения"});
    options.AddValue("model", "модель ЭККА: A (QS-480A) или B (QS-480B); по умолчанию A");
    options.AddValue("placement",
                     "где печатать логотип: 1 между чеками, 2 после клише, 3 после рекламного текста, 0 не "
                     "указано; по умолчанию 1");
    options.AddValue("width", "ширина логотипа в точках, от 0 до 192; по умолчанию 192");
    options.AddValue("height", "высота логотипа в точках, от 0 до 200; по умолчанию 200");
    options.AddValue("threshold", "порог яркости, от 0 до 255: точка темнее порога чёрная; по умолчанию 127");
    if (!options.Parse(args)) return kExitOk;

    EcrModel model = EcrModel::QS480A;
    if (auto text = options.Value("model")) {
        auto parsed = ParseEcrModel(*text);
        if (!parsed) throw UsageError("значение --model должно быть A или B, а не «" + *text + "»");
        model = *parsed;
    }
    const auto placement = static_cast<LogoPlacement>(options.Int("placement", 0, kMaxPlacement, kDefaultPlacement));
    LogoSettings settings;
    settings.width = options.Int("width", 0, kLogoAreaWidth, kLogoAreaWidth);
    settings.height = options.Int("height", 0, kLogoAreaHeight, kLogoAreaHeight);
    settings.threshold = options.Int("threshold", kMinThreshold, kMaxThreshold, kDefaultThreshold);

    const QString path = QFile::decodeName(options.Positional(0).c_str());
    const PictureLogo logo = MakePictureLogo(path, settings);
    if (logo.result != PICTURE_DECODED) throw UsageError(DescribeDecodeResult(logo.result, path).toStdString());

    std::string text;
    for (const std::string& command : BuildCommandList(logo.area, model, placement)) text.append(command).append("\n");
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "velior-cli script: не удалось вывести список команд\n");
        return kExitIncomplete;
    }
    return kExitOk;
}

const CommandRegistration kScript({"script", "вывести список команд логотипа из изображения", RunScript, 10});

}  // namespace
}  // namespace velior::cli
