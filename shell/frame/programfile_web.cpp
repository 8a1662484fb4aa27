// The program's file name in a browser: the page's.
#include <emscripten/val.h>

#include <QFileInfo>
#include <string>

#include "shell/frame/programfile.h"

QString ProgramFileName() {
    const auto path = emscripten::val::global("location")["pathname"].as<std::string>();
    return QFileInfo(QString::fromStdString(path)).fileName();
}
