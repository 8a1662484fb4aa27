// The thin-lens bench: one window, the title page first.
#include <QApplication>

#include "labform.h"
#include "mainUnit.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InitLabApplication();
    focuslab::TForm1 form;
    form.show();
    return RunLabLoop();
}
