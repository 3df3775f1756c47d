// Resource numbers shared by the resource script and the code.
#pragma once

// The launcher's version, as its version resource gives it (made by CMake)
#include "PorticoVersion.h"

// Application icon
#define IDI_APP                 2

// Error messages
#define IDS_NO_INFO_FILE        1000
#define IDS_NO_START            1002
#define IDS_START_FAILED        1003
#define IDS_TOO_MANY            1004
#define IDS_ONE_PRODUCT         1005

// Message box button captions
#define IDS_OK                  2013
#define IDS_CANCEL              2014
#define IDS_YES                 2015
#define IDS_NO                  2016
#define IDS_RETRY               2017
#define IDS_ABORT               2018
#define IDS_IGNORE              2019

// Dialog templates
#define IDD_MESSAGE             3000
#define IDD_PRODUCTS            3001
#define IDD_PRODUCTS_JA         3002

// Message box controls (buttons 1 and 3 use IDOK and IDCANCEL)
#define IDC_MSG_TEXT            5000
#define IDC_MSG_ICON            5001
#define IDC_MSG_BUTTON2         5002

// Product buttons and descriptions: button n is 6001 + 2(n - 1), its
// description one more.
#define IDC_PRODUCT1            6001
#define IDC_DESC1               6002
#define IDC_PRODUCT2            6003
#define IDC_DESC2               6004
#define IDC_PRODUCT3            6005
#define IDC_DESC3               6006
#define IDC_PRODUCT4            6007
#define IDC_DESC4               6008
#define IDC_PRODUCT5            6009
#define IDC_DESC5               6010
#define IDC_PRODUCT6            6011
#define IDC_DESC6               6012
