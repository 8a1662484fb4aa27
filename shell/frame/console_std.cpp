// The program's lines on Linux and in a browser: the standard streams always lead somewhere (a
// terminal, a file, the session's log, the browser's console).
#include "shell/frame/console.h"

bool HasOutput(std::FILE*) {
    return true;
}

void PrintLine(std::FILE* to, const QString& text) {
    std::fputs(text.toUtf8().constData(), to);
    std::fputc('\n', to);
    std::fflush(to);
}

void ShowBoxWithoutWindow(const QString&, const QString&, bool) {}
