/*
 * Sets the panel's border through QFrame's own style, and paints the group box and the rectangle
 * by hand in their paintEvent.
 */
#include "shell/controls/panels.h"

#include <QPainter>

TPanel::TPanel(QWidget* parent) : TControlOf<QFrame>(parent) {
    setFrameStyle(QFrame::NoFrame);
}

void TPanel::SetBevelRaised(bool raised) {
    setFrameStyle(raised ? (QFrame::Panel | QFrame::Raised) : QFrame::NoFrame);
    setLineWidth(1);
}

TGroupBox::TGroupBox(QWidget* parent) : TControlOf<QGroupBox>(parent) {
    setTitle(QString());
    setFlat(false);
}

void TGroupBox::paintEvent(QPaintEvent*) {
    // An etched line: a grey rectangle with a white one offset by a pixel, no face.
    QPainter p(this);
    // Two pixels less leave room for both outlines: at width 100 the grey one spans columns 0 to
    // 98, the white 1 to 99.
    const QRect r = rect().adjusted(0, 0, -2, -2);
    p.setPen(QColor(160, 160, 160));
    p.drawRect(r);
    p.setPen(Qt::white);
    p.drawRect(r.translated(1, 1));
}

TShape::TShape(QWidget* parent) : TControlOf<QWidget>(parent) {}

void TShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(BrushColor));
    p.setPen(ToQColor(PenColor));
    p.drawRect(0, 0, width() - 1, height() - 1);
}
