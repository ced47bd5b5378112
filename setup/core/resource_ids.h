/* Dialog resources and control ids of the installer, shared by the resource
   script, the program and its tests. Plain defines so the resource compiler
   can read them too. */
#ifndef SETUP_CORE_RESOURCE_IDS_H
#define SETUP_CORE_RESOURCE_IDS_H

#define IDD_MAIN 101
#define IDD_README 102
#define IDD_BACKGROUND 115
#define IDD_COPY_FAILURE 116
#define IDD_FAILURE_LIST 117

/* Main dialog */
#define IDC_STATUS 1013
#define IDC_FOLDER 1007
#define IDC_BROWSE_FOLDER 1008
#define IDC_MENU 1004
#define IDC_BROWSE_MENU 1021
#define IDC_DESKTOP 1006
#define IDC_STARTUP 1005
#define IDC_EXT 1011
#define IDC_SENDTO 1012
#define IDC_PACKAGE_GROUP 1022
#define IDC_COPY 1009
#define IDC_DELETE 1010
#define IDC_ICON_FRAME 1018
#define IDC_README 3

/* Readme window, reused as the failure list */
#define IDC_README_TEXT 1010
#define IDC_PAGE_BUTTON1 1024
#define IDC_PAGE_BUTTON2 1025
#define IDC_PAGE_BUTTON3 1026
#define IDC_END_README 1027

/* Copy-failure dialog */
#define IDC_FAIL_RETRY 1033
#define IDC_FAIL_ERROR 1034
#define IDC_FAIL_REBOOT_GROUP 1035
#define IDC_FAIL_REBOOT_THIS 1029
#define IDC_FAIL_REBOOT_ALL 1030
#define IDC_FAIL_GIVEUP_GROUP 1036
#define IDC_FAIL_GIVEUP_THIS 1037
#define IDC_FAIL_STOP 1038

#define IDI_SETUP 1

#endif
