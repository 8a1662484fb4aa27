// A desktop's report: the save dialog in the documents folder, the file written whole or not at
// all, so that a full disk or a pulled stick never leaves half a report under the pupil's name.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "shell/lesson/reportout.h"

namespace report_out {

Outcome Save(QWidget* parent, const QByteArray& pdf, const QString& fileName) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    QFileDialog dialog(parent, QStringLiteral("Сохранить отчёт"), folder,
                       QStringLiteral("Документ PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(QDir(folder).filePath(fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString path = dialog.selectedFiles().constFirst();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
        return {false, QStringLiteral("Отчёт не сохранён в «%1»: %2.")
                           .arg(QDir::toNativeSeparators(path), file.errorString())};
    return {true, QString()};
}

}  // namespace report_out
