#include "cli/logo_options.h"

#include <QFile>

namespace velior::cli {

void AddSizeOptions(Options& options)
{
    options.AddValue("width", "ширина логотипа в точках, от 0 до 192; по умолчанию 192");
    options.AddValue("height", "высота логотипа в точках, от 0 до 200; по умолчанию 200");
    options.AddValue("threshold", "порог яркости, от 0 до 255: точка темнее порога чёрная; по умолчанию 127");
}

void AddCommandListOptions(Options& options)
{
    options.AddValue("model", "модель ЭККА: A (QS-480A) или B (QS-480B); по умолчанию A");
    options.AddValue("placement",
                     "где печатать логотип: 1 между чеками, 2 после клише, 3 после рекламного текста, 0 не "
                     "указано; по умолчанию 1");
}

LogoChoice ReadLogoChoice(const Options& options)
{
    constexpr int kMaxPlacement = static_cast<int>(LogoPlacement::AFTER_ADVERTISING);
    LogoChoice choice;
    if (auto text = options.Value("model")) {
        auto parsed = ParseEcrModel(*text);
        if (!parsed) throw UsageError("значение --model должно быть A или B, а не «" + *text + "»");
        choice.model = *parsed;
    }
    choice.placement = static_cast<LogoPlacement>(
        options.Int("placement", 0, kMaxPlacement, static_cast<int>(LogoPlacement::BETWEEN_RECEIPTS)));
    choice.settings.width = options.Int("width", 0, kLogoAreaWidth, kLogoAreaWidth);
    choice.settings.height = options.Int("height", 0, kLogoAreaHeight, kLogoAreaHeight);
    choice.settings.threshold = options.Int("threshold", kMinThreshold, kMaxThreshold, kDefaultThreshold);
    return choice;
}

LogoArea LoadLogo(const std::string& path, const LogoSettings& settings)
{
    const QString file = QFile::decodeName(path.c_str());
    PictureLogo logo = MakePictureLogo(file, settings);
    if (logo.result != PICTURE_DECODED) throw UsageError(DescribeDecodeResult(logo.result, file).toStdString());
    return logo.area;
}

}  // namespace velior::cli
