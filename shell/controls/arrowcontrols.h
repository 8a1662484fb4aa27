#pragma once
// The arrow controls: the spin button with its two glyphs and the up-down arrows bound to an
// edit field. Both record which half is pressed the same way and repeat a held half alike.
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "shell/controls/control.h"
#include "shell/controls/heldinput.h"
#include "shell/raster/picture.h"

class TEdit;

// The half of an arrow control a press went to.
enum class TArrowHalf { None, Up, Down };

// The repeat of a held arrow: the first step after kFirstDelayMs, then one every kIntervalMs.
class TPressRepeat {
public:
    static constexpr int kFirstDelayMs = 400;
    static constexpr int kIntervalMs = 100;

    // `step` runs on every timer tick.
    TPressRepeat(QObject* owner, std::function<void()> step);
    void Start() { timer_.start(kFirstDelayMs); }
    void Stop() { timer_.stop(); }
    // At a tick: a repeat whose half is no longer pressed or whose button is no longer down
    // (its release went elsewhere) ends the hold of `holder` and stops, answering false;
    // otherwise the next ticks come every kIntervalMs and the answer is true.
    bool Continue(THeldInput& holder, TArrowHalf pressed);
    QTimer& Timer() { return timer_; }

private:
    QTimer timer_;
};

// Two halves, up above down, each with its glyph. A half clicks on release over it; held, it
// repeats (TPressRepeat). A press gives the focus to FocusControl. Made a Tab stop
// (setFocusPolicy), it clicks a half on the Up or Down key.
class TSpinButton : public TControlOf<QWidget>, public THeldInput {
    Q_OBJECT

public:
    explicit TSpinButton(QWidget* parent);
    void SetGlyphs(std::shared_ptr<TGraphic> up, std::shared_ptr<TGraphic> down);
    QWidget* FocusControl = nullptr;
    TNotifyEvent OnUpClick, OnDownClick;
    // The repeat timer, and its tick, so tests can drive the repeat without sleeping.
    QTimer& RepeatTimer() { return repeat_.Timer(); }
    void RepeatTick();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    bool EndHoldAsReleased() override;

private:
    TArrowHalf HalfAt(QPoint p) const;
    void Fire(TArrowHalf h);
    std::shared_ptr<TGraphic> up_, down_;
    TArrowHalf pressed_ = TArrowHalf::None;
    bool over_ = false;
    TPressRepeat repeat_{this, [this] { RepeatTick(); }};
};

enum TUDBtnType { btNext, btPrev };

// Vertical up-down arrows bound to a buddy edit; the position is written into the buddy on
// every change, OnClick is raised only when the position changed, no wrap-around. A step
// starts from the whole number the buddy holds within Min..Max (the pupil may have typed it),
// else from the stored position.
class TUpDown : public TControlOf<QWidget>, public THeldInput {
    Q_OBJECT

public:
    explicit TUpDown(QWidget* parent);
    int Min = 0, Max = 100;
    int Position() const { return position_; }
    void SetPosition(int p);
    // Binds the buddy: placed against its right edge, text written now, Up/Down keys handled.
    void SetAssociate(TEdit* buddy);
    std::function<void(TUDBtnType)> OnClick;
    // One click of an arrow, as a press on it gives.
    void Step(TUDBtnType button);
    // A held arrow repeats its step (TPressRepeat); tests drive the repeat through
    // RepeatTick().
    QTimer& RepeatTimer() { return repeat_.Timer(); }
    void RepeatTick();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool EndHoldAsReleased() override;

private:
    int position_ = 0;
    TArrowHalf pressed_ = TArrowHalf::None;
    TEdit* buddy_ = nullptr;
    TPressRepeat repeat_{this, [this] { RepeatTick(); }};
};
