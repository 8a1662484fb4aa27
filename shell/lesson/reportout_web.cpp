// A browser's report: the PDF handed to the browser as a download under the proposed name; the
// pupil prints it from the browser's own PDF viewer. Nothing leaves the machine.
#include <QFileDialog>

#include "shell/lesson/reportout.h"

namespace report_out {

Outcome Save(QWidget*, const QByteArray& pdf, const QString& fileName) {
    QFileDialog::saveFileContent(pdf, fileName);
    return {true, QString()};
}

bool CanPrint() {
    return false;
}

Outcome Print(QWidget*, const LabDocument&, const QString&) {
    return {};
}

}  // namespace report_out
