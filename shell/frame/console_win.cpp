// The program's lines on Windows: the console of the prompt that started the program, else
// message boxes of the system's own.
#include <windows.h>

#include "shell/frame/console.h"

namespace {

// A windowed Windows program gets no console: started from a command prompt, its lines would go
// nowhere. It writes into the prompt's console then; into a file or pipe it was given, as is.
void UseParentConsole() {
    const auto unset = [](DWORD which) {
        return GetFileType(GetStdHandle(which)) == FILE_TYPE_UNKNOWN;
    };
    if (!unset(STD_OUTPUT_HANDLE) && !unset(STD_ERROR_HANDLE)) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) return;
    for (DWORD which : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE})
        if (unset(which)) SetStdHandle(which, console);
}

HANDLE StdHandle(std::FILE* to) {
    return GetStdHandle(to == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
}

}  // namespace

bool HasOutput(std::FILE* to) {
    UseParentConsole();
    return GetFileType(StdHandle(to)) != FILE_TYPE_UNKNOWN;
}

void PrintLine(std::FILE* to, const QString& text) {
    // A console takes the text as UTF-16: its code page (866 on a Russian Windows) would garble
    // UTF-8 bytes.
    UseParentConsole();
    HANDLE h = StdHandle(to);
    DWORD mode = 0;
    if (GetConsoleMode(h, &mode)) {
        std::fflush(to);
        const QString line = text + QStringLiteral("\r\n");
        DWORD written = 0;
        WriteConsoleW(h, reinterpret_cast<const wchar_t*>(line.utf16()),
                      static_cast<DWORD>(line.size()), &written, nullptr);
        return;
    }
    std::fputs(text.toUtf8().constData(), to);
    std::fputc('\n', to);
    std::fflush(to);
}

void ShowBoxWithoutWindow(const QString& text, const QString& title, bool error) {
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.utf16()),
                reinterpret_cast<const wchar_t*>(title.utf16()),
                MB_OK | MB_SETFOREGROUND | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}
