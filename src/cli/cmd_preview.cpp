// velior-cli preview: the 192 x 200 logo area of a picture as a black-and-white PNG or PBM, exactly
// the dots that a write with the same options sends.

#include <QFile>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/options.h"
#include "picture/dots_file.h"
#include "picture/picture_logo.h"

namespace velior::cli {
namespace {

int RunPreview(const Args& args)
{
    Options options(
        "velior-cli preview ИЗОБРАЖЕНИЕ [--width 0-192] [--height 0-200] [--threshold 0-255] --output ФАЙЛ.png",
        "Сохраняет чёрно-белый логотип 192 x 200 точек, который будет записан в ЭККА, в файл PNG или PBM.");
    options.SetPositional({"файл изображения"});
    options.AddValue("width", "ширина логотипа в точках, от 0 до 192; по умолчанию 192");
    options.AddValue("height", "высота логотипа в точках, от 0 до 200; по умолчанию 200");
    options.AddValue("threshold", "порог яркости, от 0 до 255: точка темнее порога чёрная; по умолчанию 127");
    options.AddValue("output", "файл для логотипа: .png или .pbm (обязательный)");
    if (!options.Parse(args)) return kExitOk;

    LogoSettings settings;
    settings.width = options.Int("width", 0, kLogoAreaWidth, kLogoAreaWidth);
    settings.height = options.Int("height", 0, kLogoAreaHeight, kLogoAreaHeight);
    settings.threshold = options.Int("threshold", kMinThreshold, kMaxThreshold, kDefaultThreshold);
    const QString output = QFile::decodeName(options.Required("output").c_str());
    // Checked before the picture is decoded, so that a large photo is not read for nothing.
    if (!HasDotsFileExtension(output))
        throw UsageError("имя файла --output должно оканчиваться на .png или .pbm, а не «" + output.toStdString() +
                         "»");

    const QString path = QFile::decodeName(options.Positional(0).c_str());
    const PictureLogo logo = MakePictureLogo(path, settings);
    if (logo.result != PICTURE_DECODED) throw UsageError(DescribeDecodeResult(logo.result, path).toStdString());

    QString error;
    if (!SaveDots(output, logo.area, &error)) throw UsageError(error.toStdString());
    return kExitOk;
}

const CommandRegistration kPreview({"preview", "сохранить чёрно-белый логотип из изображения в PNG", RunPreview, 20});

}  // namespace
}  // namespace velior::cli
