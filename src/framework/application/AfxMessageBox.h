#pragma once

#include "imported/coretypes/WinTypes.h"

// Button answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// The framework's application message box: the text (or the numbered string) with the style,
// shown through the application's DoMessageBox; answers the button pressed. The numbered form's
// help identifier -1 stands for the string's own.
int AfxMessageBox(const unsigned short* lpszText, UINT nType = 0, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = 0, UINT nIDHelp = UINT(-1));
// A message box with a title; the owner window plays no part in a headless run.
int MessageBox(void* owner, const unsigned short* lpszText, const unsigned short* lpszCaption, UINT nType);
