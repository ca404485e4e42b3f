#include "cli/logo_options.h"

#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_texts.h"
#include "picture/halftone_names.h"
#include "platform/system_error_text.h"
#include "platform/temporary_file.h"

namespace velior::cli {
namespace {

constexpr std::size_t kCopyChunk = 64 * 1024;
constexpr char kAutoThreshold[] = "auto";
constexpr int kDegreesPerTurn = 90;

// "none|fs|atkinson|ordered", or with another separator.
std::string HalftoneOptions(const std::string& separator)
{
    std::string list;
    for (const HalftoneName& name : kHalftoneNames) list += (list.empty() ? "" : separator) + std::string(name.option);
    return list;
}

// "none - без полутонов, fs - флойд–стейнберг, ..." for the help.
std::string HalftoneHelp()
{
    std::string help;
    for (const HalftoneName& name : kHalftoneNames)
        help += (help.empty() ? "" : ", ") + std::string(name.option) + " - " + std::string(name.label);
    return help;
}

int ReadThreshold(const Options& options, bool* automatic)
{
    const auto text = options.Value("threshold");
    *automatic = text == kAutoThreshold;
    if (!text || *automatic) return kDefaultThreshold;
    const auto number = ParseNumber(*text);
    if (!number || *number < kMinThreshold || *number > kMaxThreshold)
        throw UsageError("значение --threshold должно быть целым числом от " + std::to_string(kMinThreshold) + " до " +
                         std::to_string(kMaxThreshold) + " или auto, а не «" + *text + "»");
    return static_cast<int>(*number);
}

Halftone ReadHalftone(const Options& options)
{
    const auto text = options.Value("dither");
    if (!text) return Halftone::NONE;
    const auto method = HalftoneFromOption(*text);
    if (!method)
        throw UsageError("значение --dither должно быть одним из: " + HalftoneOptions(", ") + ", а не «" + *text + "»");
    return *method;
}

// The logo's area, or the reason the picture cannot be used; the level "auto" chose goes to stderr,
// so that the logo can be made again with a fixed threshold.
PictureLogo Checked(PictureLogo logo, const std::string& name, const LogoSettings& settings)
{
    if (logo.result != PICTURE_DECODED) throw InputError(DescribeDecodeResult({logo.result, logo.extent}, name));
    if (settings.autoThreshold) std::cerr << "Порог яркости (auto): " << logo.threshold << "\n";
    return logo;
}

}  // namespace

void AddSizeOptions(Options& options)
{
    options.AddValue("width", "0-192", "ширина логотипа в точках, от 0 до 192; по умолчанию 192");
    options.AddValue("height", "0-200", "высота логотипа в точках, от 0 до 200; по умолчанию 200");
    options.AddValue("threshold", "0-255|auto",
                     "порог яркости, от 0 до 255: точка темнее порога чёрная (с --dither — уровень, делящий "
                     "чёрное и белое); auto - порог по изображению (методом Оцу), выбранный порог выводится в "
                     "stderr; по умолчанию 127");
    options.AddFlag("fit",
                    "сохранять пропорции: высота по ширине и пропорциям изображения, не больше 200 (тогда ширина "
                    "по высоте)");
    std::vector<std::string> methods;
    for (const HalftoneName& name : kHalftoneNames) methods.emplace_back(name.option);
    options.AddOptionalValue(
        "dither", "[METHOD]", methods, "fs",
        "полутона вместо порога, для фото: " + HalftoneHelp() + "; --dither без значения - fs; по умолчанию none");
    options.AddFlag("center", "по центру: логотип посередине ширины 192 точки, а не у левого края");
    options.AddFlag("invert", "негатив: чёрное и белое меняются местами в пределах логотипа, прозрачный фон остаётся бумагой");
    options.AddValue("rotate", "0|90|180|270", "повернуть изображение по часовой стрелке на 90, 180 или 270 градусов");
}

void AddCommandListOptions(Options& options)
{
    options.AddValue("model", "A|B",
                     std::string("модель ЭККА: A (QS-480A) или B (QS-480B); по умолчанию ") + ModelLetter(kDefaultModel));
    options.AddValue("placement", "0-3",
                     "где печатать логотип: 1 между чеками, 2 после клише, 3 после рекламного текста, 0 не "
                     "указано; по умолчанию " + std::to_string(static_cast<int>(kDefaultPlacement)));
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
        options.Int("placement", 0, kMaxPlacement, static_cast<int>(kDefaultPlacement)));
    choice.settings.width = options.Int("width", 0, kLogoAreaWidth, kLogoAreaWidth);
    choice.settings.height = options.Int("height", 0, kLogoAreaHeight, kLogoAreaHeight);
    choice.settings.threshold = ReadThreshold(options, &choice.settings.autoThreshold);
    choice.settings.fit = options.Flag("fit");
    choice.settings.halftone = ReadHalftone(options);
    choice.settings.centred = options.Flag("center");
    choice.settings.negative = options.Flag("invert");
    choice.settings.quarterTurns = static_cast<int>(options.OneOf("rotate", {0, 90, 180, 270}, 0)) / kDegreesPerTurn;
    if (choice.settings.fit && options.Value("height"))
        throw UsageError("--fit и --height несовместимы: с --fit высота следует из пропорций изображения");
    return choice;
}

PictureLogo LoadLogo(const std::string& path, const LogoSettings& settings)
{
    if (path != texts::kStandardInput) return Checked(MakePictureLogo(path, settings), path, settings);
    // The readers need a file they can seek in, which a pipe is not: standard input is copied to a
    // private temporary file first, no more of it than a picture file may hold.
    TemporaryFile copy;
    if (copy.Error())
        throw InputError("не удалось сохранить изображение со стандартного ввода во временный файл: " +
                         SystemErrorText(copy.Error()));
    std::string chunk(kCopyChunk, '\0');
    std::uint64_t copied = 0;
    while (std::cin.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || std::cin.gcount() > 0) {
        copied += static_cast<std::uint64_t>(std::cin.gcount());
        if (copied > kMaxPictureFileBytes)
            throw InputError(DescribeDecodeResult({PICTURE_FILE_TOO_LARGE, {}}, texts::kStandardInputName));
        if (!copy.Append({chunk.data(), static_cast<std::size_t>(std::cin.gcount())})) break;
    }
    if (std::cin.bad()) throw InputError("не удалось прочитать изображение со стандартного ввода");
    if (!copy.Finish())
        throw InputError("не удалось сохранить изображение со стандартного ввода во временный файл: " +
                         SystemErrorText(copy.Error()));
    return Checked(MakePictureLogo(copy.Path(), settings), texts::kStandardInputName, settings);
}

}  // namespace velior::cli
