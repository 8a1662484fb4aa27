#include "shell/controls/application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QThread>

#include "shell/controls/heldinput.h"
#include "shell/controls/screenreader.h"
#include "shell/controls/stopbox.h"

namespace {

void ShowStopBoxOnActiveWindow(const QString& caption, const QString& text) {
    ShowStopBox(QApplication::activeWindow(), caption, text);
}

void AnnounceToScreenReaders(QObject* control, QAccessible::Event change) {
    if (change == QAccessible::ValueChanged) {
        // The event carries the spoken value: UI Automation speaks it as it is (a notification);
        // the AT-SPI bridge tells readers to read the control's value, text and numbers.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
        QAccessibleValueChangeEvent event(control,
                                          iface ? iface->text(QAccessible::Value) : QString());
        QAccessible::updateAccessibility(&event);
        return;
    }
    if (change == QAccessible::Alert && control->isWidgetType() &&
        IsAccessibleNotice(static_cast<QWidget*>(control))) {
        RaiseNotice(static_cast<QWidget*>(control));
        return;
    }
    QAccessibleEvent event(control, change);
    QAccessible::updateAccessibility(&event);
}

// Handlers running now, nested ones included.
int gDispatchDepth = 0;

}  // namespace

TApplication& Application() {
    static TApplication app{QString(), ShowStopBoxOnActiveWindow, AnnounceToScreenReaders};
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
        ShowStopBoxOnActiveWindow(Title, text);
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
