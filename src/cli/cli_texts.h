#pragma once
// Texts of velior-cli's command line that more than one place uses: the hint lines added to some
// failures, and how standard input is named.

#include "lang/translate.h"

namespace velior::cli::texts {

inline constexpr char kJsonOption[] =
    N_("вывод для сценариев: в stdout только строки JSON (ход работы и в конце итог с кодом выхода); "
       "сообщения по-прежнему в stderr");
// Added under a failure to open a port that names no device.
inline constexpr char kPortsHint[] = N_("Список портов: velior-cli ports");
// A file argument "-" stands for standard input; messages name it so.
inline constexpr char kStandardInput[] = "-";
inline constexpr char kStandardInputName[] = N_("стандартный ввод");

}  // namespace velior::cli::texts
