// Start-up probe: the same start-up as the program (application, form with every picture,
// first redraw, show) that quits as soon as the window's first frame has been painted.
// STARTUP_FORM selects the form; without it a bare white window of the same size is shown.
// STARTUP_STAY keeps the window open (a browser's page, which measures its first frame itself).
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#ifdef STARTUP_FORM
#include "shell/frame/fonts.h"
#include "shell/frame/labform.h"
#include STARTUP_UNIT  // the stand's unit, "spectrolab/mainUnit.h" or "focuslab/mainUnit.h"
#endif

namespace {

class QuitAfterFirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !armed_) {
            armed_ = true;
            // Quit once this paint has been processed and flushed.
            QTimer::singleShot(0, qApp, [] { QApplication::quit(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool armed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
#ifdef STARTUP_FORM
    PinLabFonts();
#endif
    QApplication app(argc, argv);
#ifdef STARTUP_FORM
    InitLabApplication();
    STARTUP_FORM form;
#else
    QWidget form;
    form.setFixedSize(992, 665);
    QPalette pal = form.palette();
    pal.setColor(QPalette::Window, Qt::white);
    form.setPalette(pal);
    form.setAutoFillBackground(true);
#endif
    QuitAfterFirstPaint probe;
#ifndef STARTUP_STAY
    form.installEventFilter(&probe);
#endif
    form.show();
    return QApplication::exec();
}
