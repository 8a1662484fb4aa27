// The desktop's stop box: modal, the call returns once the pupil has closed it.
#include <QMessageBox>

#include "shell/controls/stopbox.h"

void ShowStopBox(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    box.exec();
}
