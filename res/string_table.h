/* The texts of the Win32 resources' string table, for the C preprocessor: velior.rc puts them in
   the table under their numbers (resource_ids.h), and strings.h gives them to the program's code.
   UTF-8; the texts keep their spelling as the register's users know it. */
#pragma once

#define VELIOR_TEXT_ABOUT_ENTRY "&About Velior..."
#define VELIOR_TEXT_WRITE_SUCCEEDED "Программирование логотипа завершено успешно."
#define VELIOR_TEXT_NO_PICTURE "Вы выбран графический файл для программирования."
#define VELIOR_TEXT_WRITE_TIMED_OUT "Время ожидания ответа от ЭККА истекло."
/* The Z-report question is its warning and its question, on two lines. */
#define VELIOR_TEXT_Z_REPORT_WARNING "Внимание! Перед программированием логотипа необхидимо сделать Z-Отчет!"
#define VELIOR_TEXT_Z_REPORT_QUESTION "Продолжить?"
#define VELIOR_TEXT_SAVE_LOGO_ENTRY "Сохранить логотип..."
