/* The numbers of the Windows resources: dialog templates, controls, strings, icon. Read by
   velior.rc and by the Win32 window (C preprocessor only: windres reads this file too). */
#pragma once

#define IDD_ABOUTBOX 100
#define IDD_VELIOR_DIALOG 102
#define IDD_SAVE_ECR_LOGO 132
#define IDR_MAINFRAME 130

/* The string table. */
#define IDS_ABOUTBOX 101
#define IDS_WRITE_SUCCEEDED 102
#define IDS_NO_PICTURE 103
#define IDS_WRITE_TIMED_OUT 104
#define IDS_Z_REPORT_QUESTION 105
#define IDS_SAVE_LOGO 120

/* The system menu's About entry. */
#define IDM_ABOUTBOX 0x0010
/* The system menu's "Сохранить логотип..." entry. */
#define IDM_SAVE_LOGO 0x0030
/* The items of the system menu's "Язык / Мова / Language" entry. */
#define IDM_LANGUAGE_RUSSIAN 0x0040
#define IDM_LANGUAGE_UKRAINIAN 0x0050
#define IDM_LANGUAGE_ENGLISH 0x0060

/* The main window. */
#define IDC_LOGO_VIEW 1000
#define IDC_CHOOSE_PICTURE 1001
#define IDC_WRITE_TO_ECR 1002
#define IDC_WIDTH_SLIDER 1003
#define IDC_HEIGHT_SLIDER 1004
/* Not IDC_SIZE: winuser.h has that name for a cursor. */
#define IDC_SIZE_BOX 1005
#define IDC_THRESHOLD_SLIDER 1006
#define IDC_BETWEEN_RECEIPTS 1010
#define IDC_AFTER_HEADER 1011
#define IDC_AFTER_ADVERTISING 1012
#define IDC_MODEL_B 1013
#define IDC_MODEL_A 1014
#define IDC_KEEP_PROPORTIONS 1015
/* The logo's tools. */
#define IDC_HALFTONE_LIST 1030
#define IDC_CENTRED 1031
#define IDC_NEGATIVE 1032
#define IDC_TURN 1033
#define IDC_AUTO_THRESHOLD 1034
#define IDC_TURN_ANGLE 1035
#define IDC_THRESHOLD_VALUE 1017

/* The write dialog. */
#define IDC_WRITE 1007
#define IDC_PROGRESS 1008
#define IDC_PORT_LIST 1009
#define IDC_SPEED_LIST 1010
#define IDC_ECR_NUMBER_LIST 1011
#define IDC_FIND_ECR 1040
/* The device the chosen port name stands for: the Qt window's only. */
#define IDC_PORT_DEVICE 1041
