// Printing on Windows: the system's print dialog, each page drawn by the document at the
// printer's resolution into a raster and handed to the printer whole (this build's Qt carries
// no print support of its own).
#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>

#include <QImage>
#include <QWidget>
#include <algorithm>
#include <string>

#include "shell/lesson/reportout.h"
#include "shell/raster/document.h"

namespace report_out {

namespace {

// A sheet drawn finer than this only costs memory: 300 dpi is a laser printer's own.
constexpr int kMostDotsPerInch = 300;

bool PrintPages(HDC dc, const LabDocument& document, const QString& title) {
    DOCINFOW info{};
    info.cbSize = sizeof(info);
    const std::wstring name = title.toStdWString();
    info.lpszDocName = name.c_str();
    if (StartDocW(dc, &info) <= 0) return false;
    // The sheet in the printer's pixels, and where its printable area begins on it.
    const int sheetWidth = GetDeviceCaps(dc, PHYSICALWIDTH);
    const int sheetHeight = GetDeviceCaps(dc, PHYSICALHEIGHT);
    const int offsetX = GetDeviceCaps(dc, PHYSICALOFFSETX);
    const int offsetY = GetDeviceCaps(dc, PHYSICALOFFSETY);
    const int dpi = std::min(GetDeviceCaps(dc, LOGPIXELSX), kMostDotsPerInch);
    bool ok = true;
    for (int i = 0; ok && i < document.PageCount(); ++i) {
        const QImage page = document.PageImage(i, dpi).convertToFormat(QImage::Format_RGB32);
        BITMAPINFO bits{};
        bits.bmiHeader.biSize = sizeof(bits.bmiHeader);
        bits.bmiHeader.biWidth = page.width();
        bits.bmiHeader.biHeight = -page.height();  // top-down rows
        bits.bmiHeader.biPlanes = 1;
        bits.bmiHeader.biBitCount = 32;
        bits.bmiHeader.biCompression = BI_RGB;
        ok = StartPage(dc) > 0;
        if (ok) {
            // QImage pads no 32-bit row: its rows are as GDI expects them.
            // The lines copied, 0 (or GDI_ERROR) when none were.
            const int copied =
                StretchDIBits(dc, -offsetX, -offsetY, sheetWidth, sheetHeight, 0, 0, page.width(),
                              page.height(), page.constBits(), &bits, DIB_RGB_COLORS, SRCCOPY);
            ok = copied > 0;
            ok = EndPage(dc) > 0 && ok;
        }
    }
    if (ok) return EndDoc(dc) > 0;
    AbortDoc(dc);
    return false;
}

}  // namespace

bool CanPrint() {
    return true;
}

Outcome Print(QWidget* parent, const LabDocument& document, const QString& title) {
    PRINTDLGEXW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = parent ? reinterpret_cast<HWND>(parent->window()->winId()) : nullptr;
    dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_NOCURRENTPAGE |
                   PD_USEDEVMODECOPIESANDCOLLATE;
    dialog.nStartPage = START_PAGE_GENERAL;
    const HRESULT shown = PrintDlgExW(&dialog);
    Outcome outcome;
    // A computer with no printer installed refuses to open the dialog at all.
    if (FAILED(shown) && CommDlgExtendedError() == PDERR_NODEFAULTPRN)
        outcome.line = QStringLiteral(
            "Принтер не установлен: сохраните отчёт кнопкой «Отчёт» и напечатайте файл.");
    else if (FAILED(shown))
        outcome.line = QStringLiteral("Окно печати не открылось (код %1).")
                           .arg(static_cast<unsigned long>(shown), 8, 16, QLatin1Char('0'));
    else if (dialog.dwResultAction == PD_RESULT_PRINT && dialog.hDC) {
        outcome.done = PrintPages(dialog.hDC, document, title);
        if (!outcome.done)
            outcome.line = QStringLiteral("Отчёт не напечатан: принтер не принял задание.");
    }
    if (dialog.hDC) DeleteDC(dialog.hDC);
    if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
    return outcome;
}

}  // namespace report_out
