#pragma once
// The user's words, in Russian, for a system error of a file or device operation: the reason part
// of a message such as "не удалось создать файл «out.png»: нет прав доступа".

#include <string>
#include <system_error>

namespace velior {

std::string SystemErrorText(std::error_code error);

}  // namespace velior
