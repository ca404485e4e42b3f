/*
 * Declares the options of a logo, reads them and makes the logo from a picture, lines of text or
 * both. The Add functions register names and help, ReadLogoChoice turns the values given into a
 * LogoChoice, and LoadLogo draws and decodes from that choice. A wrong option value ends as a
 * UsageError, while a font, text or picture that cannot be used ends as an InputError. Defaults
 * for the model, the placement and the halftone come from MachineDefaults. Notes for the user go
 * to stderr, which leaves standard output to the commands.
 */
#include "cli/logo_options.h"

#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_texts.h"
#include "cli/machine_defaults.h"
#include "lang/fill.h"
#include "lang/translate.h"
#include "picture/halftone_names.h"
#include "settings/remembered_choices.h"
#include "platform/system_error_text.h"
#include "platform/temporary_file.h"
#include "text/installed_fonts.h"

namespace velior::cli {
namespace {

// Standard input is copied in pieces of this size, so memory does not grow with the picture and
// the size limit is checked at each piece.
constexpr std::size_t kCopyChunk = 64 * 1024;
constexpr char kAutoThreshold[] = "auto";
// --rotate is given in degrees, but the settings count quarter turns.
constexpr int kDegreesPerTurn = 90;
constexpr char kDefaultFont[] = "DejaVu Sans";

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
        help += (help.empty() ? "" : ", ") + std::string(name.option) + " - " + Tr(name.label.data());
    return help;
}

// Returns a usable level in each case that does not throw. For "auto" that is only the default,
// with *automatic set; the level really chosen comes back later in PictureLogo::threshold.
int ReadThreshold(const Options& options, bool* automatic)
{
    const auto text = options.Value("threshold");
    *automatic = text == kAutoThreshold;
    // Must come before the parsing, since "auto" is no number.
    if (!text || *automatic) return kDefaultThreshold;
    const auto number = ParseNumber(*text);
    if (!number || *number < kMinThreshold || *number > kMaxThreshold)
        throw UsageError(Fill(Tr("значение --threshold должно быть целым числом от %1 до %2 или auto, а не «%3»"),
                              {std::to_string(kMinThreshold), std::to_string(kMaxThreshold), *text}));
    return static_cast<int>(*number);
}

Halftone ReadHalftone(const Options& options)
{
    const auto text = options.Value("dither");
    // No --dither at all means the machine's setting, which differs from --dither without a value,
    // declared in AddSizeOptions as "fs".
    if (!text) return RememberedChoices::Load(MachineDefaults()).logo.halftone;
    const auto method = HalftoneFromOption(*text);
    if (!method)
        throw UsageError(Fill(Tr("значение --dither должно быть одним из: %1, а не «%2»"), {HalftoneOptions(", "), *text}));
    return *method;
}

// The logo's area, or the reason the picture cannot be used; the level "auto" chose goes to stderr,
// so that the logo can be made again with a fixed threshold.
PictureLogo Checked(PictureLogo logo, const std::string& name, const LogoSettings& settings)
{
    // The result is checked first, so no level is reported for a picture that failed.
    if (logo.result != PICTURE_DECODED) throw InputError(DescribeDecodeResult({logo.result, logo.extent}, name));
    if (settings.autoThreshold) std::cerr << Fill(Tr("Порог яркости (auto): %1"), {std::to_string(logo.threshold)}) << "\n";
    return logo;
}

// The match is exact, so "Left" gives nullopt; the caller words the error.
std::optional<TextAlign> ParseAlign(const std::string& text)
{
    if (text == "left") return TextAlign::LEFT;
    if (text == "center") return TextAlign::CENTRE;
    if (text == "right") return TextAlign::RIGHT;
    return std::nullopt;
}

// A per-line value: the n-th given for line n, the last one for the lines after it.
template <typename T, typename Read>
void ReadPerLine(const Options& options, const char* name, std::vector<TextLine>& lines, T TextLine::*field, Read read)
{
    const std::vector<std::string> values = options.Values(name);
    // Without any --text there is nothing to compare with, so the values are not too many; they
    // are still checked by read below and then have no effect.
    if (values.size() > lines.size() && !lines.empty())
        throw UsageError(Fill(Tr("значений --%1 больше, чем строк --text"), {name}));
    for (std::size_t i = 0; i < values.size(); ++i) {
        const T value = read(values[i]);
        // Each value fills its own line and all after it, and the next value overwrites from its
        // line on. With three lines and the values 20 and 30, the first pass gives 20, 20, 20 and
        // the second 20, 30, 30.
        for (std::size_t k = i; k < lines.size(); ++k) lines[k].*field = value;
    }
}

TextChoice ReadTextChoice(const Options& options, int width)
{
    TextChoice choice;
    const std::vector<std::string> texts = options.Values("text");
    if (texts.size() > static_cast<std::size_t>(kMaxTextLines))
        throw UsageError(Fill(Tr("строк --text может быть не больше %1"), {std::to_string(kMaxTextLines)}));
    // The lines must exist before ReadPerLine runs, as it only changes those already there. The
    // size and alignment set here stay when their options are absent.
    for (const std::string& text : texts) choice.settings.lines.push_back({text, kDefaultFontSize, TextAlign::CENTRE});
    ReadPerLine(options, "font-size", choice.settings.lines, &TextLine::size, [](const std::string& text) {
        const auto number = ParseNumber(text);
        if (!number || *number < kMinFontSize || *number > kMaxFontSize)
            throw UsageError(Fill(Tr("значение --font-size должно быть целым числом от %1 до %2, а не «%3»"),
                                  {std::to_string(kMinFontSize), std::to_string(kMaxFontSize), text}));
        return static_cast<int>(*number);
    });
    ReadPerLine(options, "align", choice.settings.lines, &TextLine::align, [](const std::string& text) {
        const auto align = ParseAlign(text);
        if (!align) throw UsageError(Fill(Tr("значение --align должно быть left, center или right, а не «%1»"), {text}));
        return *align;
    });
    choice.font = {options.Value("font").value_or(kDefaultFont), options.Flag("bold"), options.Flag("italic")};
    choice.settings.width = width;
    choice.settings.lineSpacing = options.Int("line-spacing", 0, kMaxLineSpacing, 0);
    choice.settings.frame = options.Int("frame", 0, kMaxFrame, 0);
    choice.settings.fit = options.Flag("fit-text");
    // Looks at whether --font-size was given, not at its value, so even the default size written
    // out is refused with --fit-text.
    if (choice.settings.fit && !options.Values("font-size").empty())
        throw UsageError(Tr("--fit-text и --font-size несовместимы: с --fit-text размер выбирается по ширине логотипа"));
    if (const auto position = options.Value("text-position")) {
        if (*position != "above" && *position != "below")
            throw UsageError(Fill(Tr("значение --text-position должно быть above или below, а не «%1»"), {*position}));
        choice.position = *position == "above" ? TextPosition::ABOVE : TextPosition::BELOW;
    }
    return choice;
}

// The text's dots, or the reason it cannot be drawn.
DotBlock DrawText(const TextChoice& text)
{
    std::string error;
    const std::optional<FontChoice> font = ChooseFont(text.font, InstalledFonts, &error);
    if (!font) throw InputError(error);
    if (const std::string note = MissingStyleNote(*font); !note.empty()) std::cerr << note << "\n";
    TextRasteriser rasteriser;
    TextLogo logo = rasteriser.Draw(*font, text.settings);
    // An empty drawing is not an error: its dots are returned like those of any other text.
    if (logo.result != TextLogoResult::TEXT_DRAWN && logo.result != TextLogoResult::TEXT_EMPTY)
        throw InputError(logo.message);
    // The move is spelled out because a member of a local object is not moved by a plain return;
    // the dots would be copied.
    return std::move(logo.dots);
}

PictureLogo LoadPicture(const std::string& path, const LogoSettings& settings, const LogoText& text)
{
    // Any real path goes straight to the decoder; only the standard input marker takes the longer
    // way below.
    if (path != texts::kStandardInput) return Checked(MakePictureLogo(path, settings, text), path, settings);
    // The readers need a file they can seek in, which a pipe is not: standard input is copied to a
    // private temporary file first, no more of it than a picture file may hold.
    TemporaryFile copy;
    // Checked before the first read, so that no input is consumed when there is no file to copy it
    // to.
    if (copy.Error())
        throw InputError(Fill(Tr("не удалось сохранить изображение со стандартного ввода во временный файл: %1"),
                              {SystemErrorText(copy.Error())}));
    std::string chunk(kCopyChunk, '\0');
    std::uint64_t copied = 0;
    // The last piece is usually short: read then fails, but gcount still tells how many bytes
    // came. An input of 150000 bytes gives pieces of 65536, 65536 and 18928; the read after that
    // gets nothing and ends the loop.
    while (std::cin.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || std::cin.gcount() > 0) {
        // Counted before the piece is written, so the file never receives more than the limit.
        copied += static_cast<std::uint64_t>(std::cin.gcount());
        if (copied > kMaxPictureFileBytes)
            throw InputError(DescribeDecodeResult({PICTURE_FILE_TOO_LARGE, {}}, Tr(texts::kStandardInputName)));
        // Stops reading at once; trouble with the copy is reported after the loop, at Finish.
        if (!copy.Append({chunk.data(), static_cast<std::size_t>(std::cin.gcount())})) break;
    }
    // Tests bad and not fail, because the ordinary end of the input sets the fail bit too.
    if (std::cin.bad()) throw InputError(Tr("не удалось прочитать изображение со стандартного ввода"));
    if (!copy.Finish())
        throw InputError(Fill(Tr("не удалось сохранить изображение со стандартного ввода во временный файл: %1"),
                              {SystemErrorText(copy.Error())}));
    // The copy stays in scope until the picture is decoded. Messages name standard input, as the
    // temporary path would mean nothing to the user.
    return Checked(MakePictureLogo(copy.Path(), settings, text), Tr(texts::kStandardInputName), settings);
}

}  // namespace

void AddSizeOptions(Options& options)
{
    // The ranges and defaults in these size texts are literals, while ReadLogoChoice checks
    // against kLogoAreaWidth and kLogoAreaHeight. A change of the area must be carried over here
    // and into the translations.
    options.AddValue("width", "0-192", Tr("ширина логотипа в точках, от 0 до 192; по умолчанию 192"));
    options.AddValue("height", "0-200", Tr("высота логотипа в точках, от 0 до 200; по умолчанию 200"));
    options.AddValue("threshold", "0-255|auto",
                     Tr("порог яркости, от 0 до 255: точка темнее порога чёрная (с --dither — уровень, делящий "
                        "чёрное и белое); auto - порог по изображению (методом Оцу), выбранный порог выводится в "
                        "stderr; по умолчанию 127"));
    options.AddFlag("fit",
                    Tr("сохранять пропорции: высота по ширине и пропорциям изображения, не больше 200 (тогда ширина "
                       "по высоте)"));
    std::vector<std::string> methods;
    // Taken from the table that also feeds the help and the error text, so a method added there
    // appears in all three.
    for (const HalftoneName& name : kHalftoneNames) methods.emplace_back(name.option);
    options.AddOptionalValue(
        "dither", "[METHOD]", methods, "fs",
        Fill(Tr("полутона вместо порога, для фото: %1; --dither без значения - fs; по умолчанию none"), {HalftoneHelp()}));
    options.AddFlag("center", Tr("по центру: логотип посередине ширины 192 точки, а не у левого края"));
    options.AddFlag("invert", Tr("негатив: чёрное и белое меняются местами в пределах логотипа, прозрачный фон остаётся бумагой"));
    options.AddValue("rotate", "0|90|180|270", Tr("повернуть изображение по часовой стрелке на 90, 180 или 270 градусов"));
}

void AddTextOptions(Options& options)
{
    // The limit picks the plural form and also fills %1, so both forms of the text must keep that
    // mark.
    options.AddRepeatable("text", "LINE",
                          Fill(TrN("строка текста логотипа, до %1 строки (параметр повторяется); с текстом изображение не "
                                   "обязательно",
                                   "строка текста логотипа, до %1 строк (параметр повторяется); с текстом изображение не "
                                   "обязательно",
                                   kMaxTextLines),
                               {std::to_string(kMaxTextLines)}));
    options.AddValue("font", "NAME|FILE",
                     Fill(Tr("шрифт текста: название семейства (velior-cli fonts) или файл шрифта; по умолчанию %1"),
                          {kDefaultFont}));
    // The range shown is built from the constants that ReadTextChoice checks against, so the two
    // cannot drift apart.
    options.AddRepeatable("font-size", std::to_string(kMinFontSize) + "-" + std::to_string(kMaxFontSize),
                          Fill(Tr("размер шрифта в точках для очередной строки (последний - для остальных строк); по "
                                  "умолчанию %1"),
                               {std::to_string(kDefaultFontSize)}));
    options.AddFlag("bold", Tr("полужирное начертание семейства шрифта, если оно есть"));
    options.AddFlag("italic", Tr("курсив семейства шрифта, если он есть"));
    options.AddRepeatable("align", "left|center|right",
                          Tr("выравнивание очередной строки (последнее - для остальных строк): по левому краю, по "
                             "центру, по правому краю; по умолчанию center"));
    options.AddValue("line-spacing", "0-" + std::to_string(kMaxLineSpacing),
                     Tr("сколько точек добавить между строками; по умолчанию 0"));
    options.AddValue("frame", "0-" + std::to_string(kMaxFrame),
                     Fill(Tr("рамка вокруг текста толщиной в точках, с полем %1 до текста; по умолчанию 0 (без рамки)"),
                          {DotsText(kFrameMargin)}));
    options.AddFlag("fit-text", Tr("по ширине: все строки самым крупным размером, при котором самая широкая "
                                   "помещается в ширину логотипа"));
    options.AddValue("text-position", "above|below", Tr("текст над изображением или под ним; по умолчанию above"));
}

void SetPictureArgument(Options& options)
{
    // The 0 lets a command line without a picture through, since text alone is enough; LoadLogo
    // raises the error when both are absent.
    options.SetPositional({Tr("файл изображения")}, 0);
}

void AddCommandListOptions(Options& options)
{
    // The defaults named in these two texts are the built-in ones; values set for the machine take
    // their place in ReadLogoChoice.
    options.AddValue("model", "A|B",
                     Fill(Tr("модель ЭККА: A (QS-480A) или B (QS-480B); по умолчанию %1"), {ModelLetter(kDefaultModel)}));
    options.AddValue("placement", "0-3",
                     Fill(Tr("где печатать логотип: 1 между чеками, 2 после клише, 3 после рекламного текста, 0 не "
                             "указано; по умолчанию %1"),
                          {std::to_string(static_cast<int>(kDefaultPlacement))}));
}

LogoChoice ReadLogoChoice(const Options& options)
{
    // The highest placement bounds the number read below, so that the cast to LogoPlacement yields
    // a named one. A placement added after it must move this bound.
    constexpr int kMaxPlacement = static_cast<int>(LogoPlacement::AFTER_ADVERTISING);
    LogoChoice choice;
    const LogoChoices byDefault = RememberedChoices::Load(MachineDefaults()).logo;
    choice.model = byDefault.model;
    if (auto text = options.Value("model")) {
        auto parsed = ParseEcrModel(*text);
        if (!parsed) throw UsageError(Fill(Tr("значение --model должно быть A или B, а не «%1»"), {*text}));
        choice.model = *parsed;
    }
    choice.placement = static_cast<LogoPlacement>(
        options.Int("placement", 0, kMaxPlacement, static_cast<int>(byDefault.placement)));
    // The area's full size serves as both the upper limit and the default.
    choice.settings.width = options.Int("width", 0, kLogoAreaWidth, kLogoAreaWidth);
    choice.settings.height = options.Int("height", 0, kLogoAreaHeight, kLogoAreaHeight);
    choice.settings.threshold = ReadThreshold(options, &choice.settings.autoThreshold);
    choice.settings.fit = options.Flag("fit");
    choice.settings.halftone = ReadHalftone(options);
    choice.settings.centred = options.Flag("center");
    choice.settings.negative = options.Flag("invert");
    // Only the four listed angles are accepted, so the division is exact: 270 gives 3 quarter
    // turns.
    choice.settings.quarterTurns = static_cast<int>(options.OneOf("rotate", {0, 90, 180, 270}, 0)) / kDegreesPerTurn;
    // Asks whether --height was given, because settings.height already holds a number either way.
    // Even --height 200, the same as the default, is refused with --fit.
    if (choice.settings.fit && options.Value("height"))
        throw UsageError(Tr("--fit и --height несовместимы: с --fit высота следует из пропорций изображения"));
    // Read after the width, which the text's settings share.
    choice.text = ReadTextChoice(options, choice.settings.width);
    return choice;
}

PictureLogo LoadLogo(const Options& options, const LogoChoice& choice)
{
    const bool hasPicture = options.HasPositional(0);
    if (!hasPicture && choice.text.settings.lines.empty())
        throw UsageError(Tr("не указан файл изображения или текст (--text)"));
    // The text first: a letter the font lacks is said before a large picture is read.
    LogoText text;
    // Without lines the dots stay as constructed, and no font is looked for, so a picture alone
    // does not depend on the fonts installed.
    if (!choice.text.settings.lines.empty()) text.dots = DrawText(choice.text);
    text.position = choice.text.position;
    if (hasPicture) return LoadPicture(options.Positional(0), choice.settings, text);
    PictureLogo logo;
    // With text alone nothing is decoded, so the result is set by hand for callers that check it
    // as they would a picture's.
    logo.result = PICTURE_DECODED;
    logo.area = MakeTextOnlyLogo(text, choice.settings.centred);
    // There is no picture to measure, so with --threshold auto this is the default level, and
    // nothing about it goes to stderr.
    logo.threshold = choice.settings.threshold;
    return logo;
}

}  // namespace velior::cli
