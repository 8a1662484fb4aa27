// Printing on Linux: Qt's print dialog (the printers CUPS offers, or a file), the document drawn
// page by page onto the printer.
#include <QPrintDialog>
#include <QPrinter>

#include "shell/lesson/reportout.h"
#include "shell/raster/document.h"

namespace report_out {

bool CanPrint() {
    return true;
}

Outcome Print(QWidget* parent, const LabDocument& document, const QString& title) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(title);
    // The document's places are on the whole sheet, its own margins inside the printable area.
    printer.setFullPage(true);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Печать отчёта"));
    // A report is one or two pages: always all of them.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted) return {};
    if (!document.Render(printer))
        return {false, QStringLiteral("Отчёт не напечатан: принтер не принял задание.")};
    return {true, QString()};
}

}  // namespace report_out
