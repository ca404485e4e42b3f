#include "cli/logo_options.h"

#include <iostream>

#include "cli/cli_texts.h"
#include "platform/system_error_text.h"
#include "platform/temporary_file.h"

namespace velior::cli {
namespace {

constexpr std::size_t kCopyChunk = 64 * 1024;

}  // namespace

void AddSizeOptions(Options& options)
{
    options.AddValue("width", "0-192", "ширина логотипа в точках, от 0 до 192; по умолчанию 192");
    options.AddValue("height", "0-200", "высота логотипа в точках, от 0 до 200; по умолчанию 200");
    options.AddValue("threshold", "0-255",
                     "порог яркости, от 0 до 255: точка темнее порога чёрная (с --dither — уровень, делящий "
                     "чёрное и белое); по умолчанию 127");
    options.AddFlag("fit",
                    "сохранять пропорции: высота по ширине и пропорциям изображения, не больше 200 (тогда ширина "
                    "по высоте)");
    options.AddFlag("dither", "полутона: усреднение и рассеивание ошибки (Флойд — Стейнберг) вместо порога, для фото");
}

void AddCommandListOptions(Options& options)
{
    options.AddValue("model", "A|B", "модель ЭККА: A (QS-480A) или B (QS-480B); по умолчанию A");
    options.AddValue("placement", "0-3",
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
    choice.settings.fit = options.Flag("fit");
    choice.settings.dither = options.Flag("dither");
    if (choice.settings.fit && options.Value("height"))
        throw UsageError("--fit и --height несовместимы: с --fit высота следует из пропорций изображения");
    return choice;
}

LogoArea LoadLogo(const std::string& path, const LogoSettings& settings)
{
    if (path != texts::kStandardInput) {
        PictureLogo logo = MakePictureLogo(path, settings);
        if (logo.result != PICTURE_DECODED) throw UsageError(DescribeDecodeResult(logo.result, path, logo.extent));
        return logo.area;
    }
    // The readers need a file they can seek in, which a pipe is not: standard input is copied to a
    // private temporary file first, no more of it than a picture file may hold.
    TemporaryFile copy;
    if (copy.Error())
        throw UsageError("не удалось сохранить изображение со стандартного ввода во временный файл: " +
                         SystemErrorText(copy.Error()));
    std::string chunk(kCopyChunk, '\0');
    std::uint64_t copied = 0;
    while (std::cin.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || std::cin.gcount() > 0) {
        copied += static_cast<std::uint64_t>(std::cin.gcount());
        if (copied > kMaxPictureFileBytes)
            throw UsageError(DescribeDecodeResult(PICTURE_FILE_TOO_LARGE, texts::kStandardInputName));
        if (!copy.Append({chunk.data(), static_cast<std::size_t>(std::cin.gcount())})) break;
    }
    if (std::cin.bad()) throw UsageError("не удалось прочитать изображение со стандартного ввода");
    if (!copy.Finish())
        throw UsageError("не удалось сохранить изображение со стандартного ввода во временный файл: " +
                         SystemErrorText(copy.Error()));
    PictureLogo logo = MakePictureLogo(copy.Path(), settings);
    if (logo.result != PICTURE_DECODED)
        throw UsageError(DescribeDecodeResult(logo.result, texts::kStandardInputName, logo.extent));
    return logo.area;
}

}  // namespace velior::cli
