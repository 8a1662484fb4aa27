#pragma once
// What every control of the stands shares: the designer's event types, the placement
// properties of any widget, fonts and text colours, and the stacking order of siblings.
// Every event reaches stand code through Dispatch() (app.h), so no exception unwinds through Qt.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>

#include "shell/base/color.h"

enum TMouseButton { mbLeft, mbRight, mbMiddle };
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32,
                      ssDouble = 64;

using TNotifyEvent = std::function<void()>;
using TMouseEvent = std::function<void(TMouseButton button, TShiftState shift, int x, int y)>;
// The handler may change the character or set it to 0 to discard it.
using TKeyPressEvent = std::function<void(QChar& key)>;
// A key pressed on a focused control: `key` is the key's code (Qt::Key_Left, ...); the handler
// sets it to 0 when it has acted on the key, so that the key goes no further.
using TKeyEvent = std::function<void(int& key, TShiftState shift)>;

// A font as the forms give it: name, character height in pixels, style.
QFont MakeFont(const QString& name, int pixelHeight, bool bold = false, bool italic = false);
// Text colour of a label, edit or button.
void SetTextColor(QWidget* w, TColor c);
QColor ToQColor(TColor c);

// A picture's pixels with its transparent colour left out, ready to paint over the parent.
QImage WithTransparency(const QImage& pixels, TColor key);

// Left/Top/Width/Height/Visible of any widget, read and written at once.
template <class W>
class TControlOf : public W {
public:
    using W::W;
    int Left() const { return this->x(); }
    int Top() const { return this->y(); }
    int Width() const { return this->width(); }
    int Height() const { return this->height(); }
    void SetLeft(int v) { this->move(v, this->y()); }
    void SetTop(int v) { this->move(this->x(), v); }
    void SetWidth(int v) { this->resize(v, this->height()); }
    void SetHeight(int v) { this->resize(this->width(), v); }
    void SetBounds(int l, int t, int w, int h) { this->setGeometry(l, t, w, h); }
    // The control's own flag, as set; a control on a hidden page keeps Visible() true.
    bool Visible() const { return !this->isHidden(); }
    void SetVisible(bool v) { this->setVisible(v); }
};

// Raises the siblings in the order given: among windowed or non-windowed siblings the later one
// lies above. Call it with non-windowed controls first, then windowed ones.
void StackInOrder(std::initializer_list<QWidget*> order);
