#pragma once
// The program's own file: its name, which the application's title is made from, and its icon.
#include <QIcon>
#include <QString>

// The name of the program's file ("spectrolab", "SPECTROLAB.EXE"); in a browser, of the page
// ("spectrolab.html"). The application's title is made from it.
QString ProgramFileName();

// The program file's own icon in every size it holds (the Windows .exe's icon resource); a null
// icon where the program file carries none.
QIcon ProgramFileIcon();
