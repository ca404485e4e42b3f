#pragma once
// Texts of the program that both windows and velior-cli show (UTF-8), in Russian, marked for the
// catalogues of res/po: shown through Tr (or TrN), they come in the chosen language. Those of the
// Win32 resources' string table come from string_table.h, which velior.rc reads too. The texts keep
// their spelling as the register's users know it.

#include "lang/translate.h"
#include "res/string_table.h"

namespace velior::strings {

// The window's menu entries: the About box and the logo saved as a picture file.
inline constexpr char kAboutEntry[] = VELIOR_TEXT_ABOUT_ENTRY;
inline constexpr char kSaveLogoEntry[] = VELIOR_TEXT_SAVE_LOGO_ENTRY;
inline constexpr char kWriteSucceeded[] = VELIOR_TEXT_WRITE_SUCCEEDED;
inline constexpr char kNoPicture[] = VELIOR_TEXT_NO_PICTURE;
inline constexpr char kWriteTimedOut[] = VELIOR_TEXT_WRITE_TIMED_OUT;
inline constexpr char kZReportWarning[] = VELIOR_TEXT_Z_REPORT_WARNING;
inline constexpr char kZReportQuestion[] = VELIOR_TEXT_Z_REPORT_QUESTION;
// What the program does, in one line: under the usage line of the --help of both programs.
inline constexpr char kProgramSummary[] =
    N_("Программирование логотипа ЭККА QS-480A и QS-480B через последовательный порт.");
// The words of both programs' --help: the usage line's start, the options' heading, and the
// options both programs have.
inline constexpr char kUsage[] = N_("Использование: ");
inline constexpr char kOptionsHeading[] = N_("Параметры:");
inline constexpr char kHelpOption[] = N_("показать эту справку");
inline constexpr char kVersionOption[] = N_("показать версию программы");
// A write that ended with commands unanswered: %1 unanswered, %2 in all.
inline constexpr PluralText kWriteIncomplete = NN_("Логотип записан не полностью: ЭККА не ответил на %1 из %2 команды.",
                                                   "Логотип записан не полностью: ЭККА не ответил на %1 из %2 команд.");
// A write that ended with commands refused (a lone NAK each): %1 refused, %2 in all.
inline constexpr PluralText kWriteRefused = NN_("Логотип записан не полностью: ЭККА отклонил %1 из %2 команды.",
                                                "Логотип записан не полностью: ЭККА отклонил %1 из %2 команд.");
// Both at once: %1 unanswered, %2 refused, %3 in all.
inline constexpr PluralText kWriteUnansweredAndRefused =
    NN_("Логотип записан не полностью: ЭККА не ответил на %1 и отклонил %2 из %3 команды.",
        "Логотип записан не полностью: ЭККА не ответил на %1 и отклонил %2 из %3 команд.");
// A write whose line was lost before the register saw the end sequence (it hung up, the adapter
// was pulled), followed by kWrittenCount.
inline constexpr char kWriteLinkLost[] = N_("Логотип записан не полностью: связь с ЭККА прервана до конца записи.");
// How far a lost or timed-out write got: %1 commands answered, %2 in all.
inline constexpr PluralText kWrittenCount = NN_("Записано %1 из %2 команды.", "Записано %1 из %2 команд.");
// After every write that ended part of the way with commands written: the register keeps them.
inline constexpr char kPartOfLogoLeft[] = N_("В ЭККА осталась только часть логотипа: запишите его еще раз.");
// A write the user stopped: %1 commands answered, %2 in all.
inline constexpr PluralText kWriteInterrupted =
    NN_("Запись прервана: записано %1 из %2 команды.", "Запись прервана: записано %1 из %2 команд.");
// Asked before a write under way is stopped by closing its dialog.
inline constexpr char kStopWriteQuestion[] = N_("Прервать запись логотипа?");
// The Z-report question answered "no": nothing was sent.
inline constexpr char kWriteDeclined[] = N_("Запись отменена.");
// What to check after a write that the register did not answer at all, as the write dialog names
// the settings and as velior-cli names them; and after one it stopped answering part of the way.
inline constexpr char kCheckSettingsInDialog[] = N_("Проверьте номер ЭККА, скорость и кабель.");
inline constexpr char kCheckSettingsOptions[] = N_("Проверьте номер ЭККА (--ecr), скорость (--speed) и кабель.");
inline constexpr char kCheckCable[] = N_("Проверьте кабель.");
// What to check after the line was lost during a write.
inline constexpr char kCheckLineLost[] = N_("Проверьте, что кабель и адаптер подключены, а ЭККА включен.");

}  // namespace velior::strings
