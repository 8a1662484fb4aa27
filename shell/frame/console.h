#pragma once
// Where the program's lines go (--help, --version, a refused option): the console it was started
// from, or a message box of its own where there is none.
#include <QString>
#include <cstdio>

// Whether `to` (stdout or stderr) leads anywhere. A windowed Windows program started from a
// shortcut or Explorer has neither a console nor a file there.
bool HasOutput(std::FILE* to);
// One line of text on `to`, legible in a console whatever its code page.
void PrintLine(std::FILE* to, const QString& text);
// A message box of its own, before any window exists, for a program with nowhere to print.
void ShowBoxWithoutWindow(const QString& text, const QString& title, bool error);
