#pragma once
// The application's title, taken from the program's file name. No GUI: a rule on text only.
#include <QString>

// The file name up to its first full stop, every letter after the first in lower case:
// "SPECTROLAB.EXE" gives "Spectrolab", "focuslab" stays "focuslab".
QString ApplicationTitleOf(const QString& programFileName);
