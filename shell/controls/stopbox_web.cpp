// The browser's stop box: window-modal and open when the call returns; it deletes itself once
// closed.
#include <QMessageBox>

#include "shell/controls/stopbox.h"

void ShowStopBox(QWidget* parent, const QString& caption, const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
