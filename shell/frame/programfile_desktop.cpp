// The program's file name on a desktop: the running executable's.
#include <QCoreApplication>
#include <QFileInfo>

#include "shell/frame/programfile.h"

QString ProgramFileName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}
