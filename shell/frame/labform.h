#pragma once
// The frame both stands share: the fixed white window, the three overlaid pages P1..P3 and
// the five page buttons under them. A stand derives TForm1 from it, builds its page content,
// and calls FormCreate() at the end of its constructor.
#include <QImage>
#include <QMargins>
#include <QWidget>

#include "shell/controls/controls.h"

// The portal whose materials the project drew on, credited on both stands' title pages.
inline const QString kPortalAddress = QStringLiteral("http://edu.example.org");

// The client area's width in both stands.
inline constexpr int kClientWidth = 992;

class TLabForm : public QWidget {
public:
    // `caption` is the window's title, `clientHeight` 665 or 669.
    TLabForm(const QString& caption, int clientHeight);

    TPanel* P1;        // title page
    TPanel* P2;        // procedure page
    TPanel* P3;        // experiment page
    TButton* Button1;  // "Ход работы"
    TButton* Button2;  // "Эксперимент"
    TButton* Button3;  // "Калькулятор"
    TButton* Button4;  // "Заставка"
    TButton* Button5;  // "Закрыть"
    // The frame around the focused control once the keyboard is in use.
    TFocusFrame* FocusFrame;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();

    // The redraw of the whole scene from the stand's state.
    virtual void paint_st() = 0;

    // Puts the stand into a lesson: its unknown of (code, variant) hidden in the scene, and
    // whatever would show the unknown or judge an answer on the experiment page out of sight (the
    // lesson's own page judges). A plain start never calls it.
    virtual void EnterLesson(const QString& code, int variant) {
        (void)code;
        (void)variant;
    }

    // The scene raster as the stand last drew it (the report's picture); empty for a stand
    // without one.
    virtual QImage SceneRaster() { return QImage(); }

    // Room to keep for the window manager's frame when the window is first centred, in the
    // window's own pixels. None for the plain start, which centres the client area; a scaled
    // start centres the whole framed window and keeps its top-left corner on the screen.
    static void SetFrameAllowance(const QMargins& margins);

protected:
    // P1 visible, P2 and P3 hidden, the stand's start-up steps, paint_st once.
    void FormCreate();
    // The stand's own start-up steps (none by default).
    virtual void StandStartup() {}
    // Puts the page panels into the tab chain after the page buttons as the frame orders them.
    void FinishTabOrder();

    void showEvent(QShowEvent* e) override;

private:
    bool shownOnce_ = false;
};

// Start-up of a stand's main(): after the QApplication exists, sets the application's title,
// desktop file name and window icon and loads Qt's own Russian texts (the edit fields' context
// menu). RunLabLoop() runs the message loop and returns the exit code (0).
void InitLabApplication();
int RunLabLoop();
