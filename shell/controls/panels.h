#pragma once
// The plain containers and shapes of the pages: panel, group box and rectangle.
#include <QFrame>
#include <QGroupBox>
#include <QWidget>

#include "shell/controls/control.h"

// A page or panel; the optional raised bevel is 1 pixel wide.
class TPanel : public TControlOf<QFrame> {
    Q_OBJECT

public:
    explicit TPanel(QWidget* parent);
    void SetBevelRaised(bool raised);
};

// A group box with an empty caption: only its etched frame shows; the page's white background
// shows through it, as on the pages of the classic desktop style.
class TGroupBox : public TControlOf<QGroupBox> {
    Q_OBJECT

public:
    explicit TGroupBox(QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
};

// A rectangle with a 1-pixel border in the pen colour, filled with the brush colour.
class TShape : public TControlOf<QWidget> {
    Q_OBJECT

public:
    explicit TShape(QWidget* parent);
    TColor PenColor = clBlack;
    TColor BrushColor = clWhite;

protected:
    void paintEvent(QPaintEvent*) override;
};
