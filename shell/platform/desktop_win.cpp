// The desktop on Windows: its own calculator through the shell, the .exe's icon resource, the
// console of the prompt that started the program, and message boxes of the system's own.
#include <windows.h>
// shellapi.h needs the declarations of windows.h first.
#include <shellapi.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>

#include "shell/platform/desktop.h"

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

QStringList CalculatorCandidates() {
    return {QStringLiteral("calc.exe")};
}

bool LaunchCalculator() {
    // Windows' own calculator, found by the shell whatever PATH holds; values up to 32 are errors.
    auto r = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", L"calc.exe", nullptr, nullptr, SW_SHOWNORMAL));
    return r > 32;
}

QString ProgramFileName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QIcon ProgramFileIcon() {
    QIcon icon;
    // IDI_ICON1 of the .rc; each size Windows draws it at: title bar, taskbar, Alt+Tab.
    for (int size : {16, 20, 24, 32, 40, 48, 64, 256}) {
        HANDLE h = LoadImageW(GetModuleHandleW(nullptr), L"IDI_ICON1", IMAGE_ICON, size, size,
                              LR_DEFAULTCOLOR);
        if (!h) continue;
        icon.addPixmap(QPixmap::fromImage(QImage::fromHICON(static_cast<HICON>(h))));
        DestroyIcon(static_cast<HICON>(h));
    }
    return icon;
}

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

// The forms' fonts are Windows' own: nothing to pin.
bool PinLabFonts() {
    return true;
}

// The window manager places the window.
void FitWindowToPage(QSize) {}

void PlaceLabWindow(QWidget&) {}

// The Windows desktop is always there: nothing resets between the probe and the window.
void DisplayHold::Keep(const char*) {}

void DisplayHold::Release() {
    connection_ = nullptr;
}
