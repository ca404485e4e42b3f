/* The texts of the Win32 resources' string table, for the C preprocessor: velior.rc puts them in
   the table under their numbers (resource_ids.h), and strings.h gives them to the program's code.
   UTF-8; the texts keep their spelling as the register's users know it. */
#pragma once

/* Marks a text for the catalogues of res/po (lang/translate.h defines it for the program's code). */
#ifndef N_
#define N_(text) text
#endif

#define VELIOR_TEXT_ABOUT_ENTRY N_("&About Velior...")
#define VELIOR_TEXT_WRITE_SUCCEEDED N_("Программирование логотипа завершено успешно.")
#define VELIOR_TEXT_NO_PICTURE N_("Вы выбран графический файл для программирования.")
#define VELIOR_TEXT_WRITE_TIMED_OUT N_("Время ожидания ответа от ЭККА истекло.")
/* The Z-report question is its warning and its question, on two lines. */
#define VELIOR_TEXT_Z_REPORT_WARNING N_("Внимание! Перед программированием логотипа необхидимо сделать Z-Отчет!")
#define VELIOR_TEXT_Z_REPORT_QUESTION N_("Продолжить?")
#define VELIOR_TEXT_SAVE_LOGO_ENTRY N_("Сохранить логотип...")
