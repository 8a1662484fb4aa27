// The spectrolab program: one window, its three pages and the bench on the third.
#include <QApplication>

#include "labform.h"
#include "mainUnit.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InitLabApplication();
    spectrolab::TForm1 form;
    form.show();
    return RunLabLoop();
}
