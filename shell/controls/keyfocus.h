#pragma once
// The keyboard on the controls that show no text of their own: the frame drawn around the
// focused control once the keyboard is in use, and how far a key slides a control.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

// How far a key moves a control that slides along a bar, in pixels from its Left now: Left and
// Right one pixel, PgUp `pageUp` (PgDn as far the other way), Home and End to the Lefts
// `homeLeft` and `endLeft`. Nothing for any other key.
std::optional<int> SlideKeyStep(int key, int left, int pageUp, int homeLeft, int endLeft);

// A frame around the window's focused control, drawn over the window's controls on a widget of
// its own (never into a control's picture or raster). It shows once a key has been pressed in
// the window and hides at a press of the mouse, a pen or a finger, as desktop programs do; the
// first focus of the window and a click on a control show nothing.
class TFocusFrame : public QWidget {
public:
    explicit TFocusFrame(QWidget* window);
    // Width of the ring in pixels: black, two of yellow, black, so that it shows on the white
    // pages and on the black scene alike, also on a projector.
    static constexpr int kRing = 4;
    // The control the frame is around, shown or not.
    QWidget* Target() const { return target_; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow(QWidget* focus);
    void Place();
    bool keyboard_ = false;  // a key was pressed in the window since the last press of a pointer
    QPointer<QWidget> target_;
};
