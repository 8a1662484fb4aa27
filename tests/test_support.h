#pragma once
// Shared helpers of the widget tests: the error-box recorder, the real error box closed as a
// pupil closes it, and the pupil's mouse through the window as the platform delivers it.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "app.h"

// Replaces the application's error box for its lifetime and keeps every message shown.
class ErrorBoxRecorder {
public:
    ErrorBoxRecorder() {
        previous_ = Application().ShowErrorBox;
        Application().ShowErrorBox = [this](const QString& caption, const QString& text) {
            captions.append(caption);
            texts.append(text);
        };
    }
    ~ErrorBoxRecorder() { Application().ShowErrorBox = previous_; }
    ErrorBoxRecorder(const ErrorBoxRecorder&) = delete;
    ErrorBoxRecorder& operator=(const ErrorBoxRecorder&) = delete;

    QStringList captions;
    QStringList texts;

private:
    std::function<void(const QString&, const QString&)> previous_;
};

// Lets the application's real modal error box open (its own event loop runs) and closes each
// box as a pupil does: Return on it once it has been open for `openMs`. Keeps the text of every
// box that opened. `whileOpen` runs once while the first box is open (the pupil lets go of the
// mouse then). When boxes keep coming (a repeat left running), `stopRunaway` runs after
// `deadlineMs` so that the test can end and report how many boxes there were.
class RealErrorBoxes {
public:
    explicit RealErrorBoxes(int openMs = 300, int deadlineMs = 2500) : openMs_(openMs) {
        previous_ = Application().ShowErrorBox;
        Application().ShowErrorBox = nullptr;  // the real box
        clock_.start();
        QObject::connect(&poll_, &QTimer::timeout, [this, deadlineMs] {
            if (!stopped_ && clock_.elapsed() > deadlineMs && stopRunaway) {
                stopped_ = true;
                stopRunaway();
            }
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            if (box != current_) {
                current_ = box;
                openedAt_ = clock_.elapsed();
                texts.append(box->text());
                captions.append(box->windowTitle());
            }
            if (whileOpen) {
                auto once = std::move(whileOpen);
                whileOpen = nullptr;
                once();
            }
            if (stopped_ || clock_.elapsed() - openedAt_ >= openMs_)
                QTest::keyClick(box, Qt::Key_Return);
        });
        poll_.start(10);
    }
    ~RealErrorBoxes() {
        poll_.stop();
        Application().ShowErrorBox = previous_;
    }
    RealErrorBoxes(const RealErrorBoxes&) = delete;
    RealErrorBoxes& operator=(const RealErrorBoxes&) = delete;

    QStringList texts, captions;
    std::function<void()> whileOpen;
    std::function<void()> stopRunaway;

private:
    std::function<void(const QString&, const QString&)> previous_;
    int openMs_;
    QTimer poll_;
    QElapsedTimer clock_;
    QPointer<QMessageBox> current_;
    qint64 openedAt_ = 0;
    bool stopped_ = false;
};

// The pupil's mouse through the window, as the platform delivers it: the press grabs the mouse
// for the control under the pointer, and while a modal box is open the window gets nothing
// (the button's state still changes). Points are in the control's own pixels.
namespace pupil {

inline QWindow* WindowOf(QWidget* w) {
    return w->window()->windowHandle();
}
inline QPoint InWindow(QWidget* w, QPoint p) {
    return w->mapTo(w->window(), p);
}
inline void Press(QWidget* w, QPoint p) {
    QTest::mousePress(WindowOf(w), Qt::LeftButton, {}, InWindow(w, p));
}
inline void Release(QWidget* w, QPoint p) {
    QTest::mouseRelease(WindowOf(w), Qt::LeftButton, {}, InWindow(w, p));
}
inline void Move(QWidget* w, QPoint p) {
    QTest::mouseMove(WindowOf(w), InWindow(w, p));
}

}  // namespace pupil
