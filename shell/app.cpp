#include "app.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include "heldinput.h"
#include "keyfocus.h"

#ifdef Q_OS_WIN
#include <windows.h>
// shellapi.h needs the declarations of windows.h first.
#include <shellapi.h>
#endif

namespace {

void ShowStopBox(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void AnnounceToScreenReaders(QObject* control, QAccessible::Event change) {
    if (change == QAccessible::ValueChanged) {
        // The reader speaks the new value the event carries.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
        QAccessibleValueChangeEvent event(control,
                                          iface ? iface->text(QAccessible::Value) : QString());
        QAccessible::updateAccessibility(&event);
        return;
    }
    QAccessibleEvent event(control, change);
    QAccessible::updateAccessibility(&event);
}

// Handlers running now, nested ones included.
int gDispatchDepth = 0;

}  // namespace

TApplication& Application() {
    static TApplication app{QString(), ShowStopBox, AnnounceToScreenReaders};
    return app;
}

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
    return message;
}

void TApplication::HandleException(const Exception& e) {
    const QString text = ErrorBoxText(e.Message());
    // The box takes all input until it is closed, so the release of a button held now would
    // never arrive: every press, drag and repeat ends here as if released, and the release
    // handlers run once the box is closed. This also keeps a repeat from opening box after box.
    EndHeldInput();
    if (ShowErrorBox)
        ShowErrorBox(Title, text);
    else
        ShowStopBox(Title, text);
    FinishHeldInput();
}

void TApplication::ProcessMessages() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::Sleep(int milliseconds) {
    if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

namespace {

// Runs the handler; an exception it throws goes to the error box.
void RunHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Exception& e) {
        Application().HandleException(e);
    } catch (const std::exception& e) {
        Application().HandleException(Exception(QString::fromUtf8(e.what())));
    } catch (...) {
        Application().HandleException(Exception(QStringLiteral("Unknown error")));
    }
}

}  // namespace

void Dispatch(const std::function<void()>& handler) {
    struct Depth {
        Depth() { ++gDispatchDepth; }
        ~Depth() { --gDispatchDepth; }
    };
    {
        const Depth depth;
        RunHandler(handler);
    }
    // Once the outermost handler has returned, screen readers hear the values it changed.
    if (gDispatchDepth == 0) AnnounceChangedValues();
}

QStringList CalculatorCandidates() {
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
            QStringLiteral("mate-calc"),        QStringLiteral("galculator"),
            QStringLiteral("qalculate-gtk"),    QStringLiteral("qalculate-qt"),
            QStringLiteral("speedcrunch"),      QStringLiteral("xcalc")};
}

bool LaunchCalculator() {
#ifdef Q_OS_WIN
    // Windows' own calculator, found by the shell whatever PATH holds; values up to 32 are errors.
    auto r = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", L"calc.exe", nullptr, nullptr, SW_SHOWNORMAL));
    return r > 32;
#else
    // Each press starts one more calculator; the stand neither waits for nor tracks it.
    for (const QString& name : CalculatorCandidates()) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty()) return QProcess::startDetached(path, {});
    }
    return false;
#endif
}

QIcon ProgramFileIcon() {
    QIcon icon;
#ifdef Q_OS_WIN
    // IDI_ICON1 of the .rc; each size Windows draws it at: title bar, taskbar, Alt+Tab.
    for (int size : {16, 20, 24, 32, 40, 48, 64, 256}) {
        HANDLE h = LoadImageW(GetModuleHandleW(nullptr), L"IDI_ICON1", IMAGE_ICON, size, size,
                              LR_DEFAULTCOLOR);
        if (!h) continue;
        icon.addPixmap(QPixmap::fromImage(QImage::fromHICON(static_cast<HICON>(h))));
        DestroyIcon(static_cast<HICON>(h));
    }
#endif
    return icon;
}
