#pragma once
// What screen readers are told of the window beyond what Qt tells of a widget by itself: the
// role, the spoken value and the numbers of a control that shows its value only in the scene,
// the role of a page or a window, lists made of separate widgets, controls kept from readers
// (a field that holds the right answer), and notices (a verdict) spoken at every press.
// Every change of a value, of a list's items or of its chosen item is announced once an event
// has been handled (AnnounceChangedValues), whatever changed it: a key, the mouse, a finger,
// a timer or the program.
#include <QAccessible>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

// The numbers behind a control's spoken value, for readers that show or set a value as a
// number (a slider's position): the current value, nothing when it must not be told (a hidden
// unknown), its range and the smallest step a key makes.
struct TReaderNumbers {
    std::function<std::optional<double>()> current;
    double minimum = 0;
    double maximum = 0;
    double step = 0;
};

// Gives `control` a role for screen readers (QAccessible::Slider, SpinBox...) and a value read
// from `value` whenever it is asked for ("λ = 600 нм"), and, with `numbers`, the value as a
// number with its range. A value that differs from the one last announced is announced as a
// value change once an event has been handled.
void SetAccessibleValue(QWidget* control, QAccessible::Role role, std::function<QString()> value,
                        std::optional<TReaderNumbers> numbers = std::nullopt);

// Gives `widget` the role `role` for screen readers: QAccessible::Window for a main window,
// QAccessible::Pane for a page that is part of it.
void SetAccessibleRole(QWidget* widget, QAccessible::Role role);

// Keeps `widget` out of what screen readers can reach, always, or, with `whileHidden`, while
// it is out of sight (a field that holds the right answer until the pupil has checked). Its
// own announcements (a text set while hidden) are kept from readers as well.
void HideFromScreenReaders(QWidget* widget, bool whileHidden = false);
bool KeptFromScreenReaders(const QObject* object);

// Shows the widgets `items`, children of one parent, to screen readers as one list named `name`
// in that parent: its items are those for which `shown` holds, in the order given, and the one
// `chosen` returns is its selected item.
void SetAccessibleList(const QString& name, std::vector<QWidget*> items,
                       std::function<bool(QWidget*)> shown, std::function<QWidget*()> chosen);

// Makes `label` a notice (a verdict, a message): screen readers speak it whenever it is
// announced, also when it says the same as before.
void SetAccessibleNotice(QWidget* label);
// Has screen readers speak the notice `label` now (through Application().Announce, as an
// Alert).
void AnnounceNotice(QWidget* label);
// What an Alert of a notice raises for the platform's readers.
void RaiseNotice(QWidget* label);
bool IsAccessibleNotice(const QWidget* label);

// Announces the values, list items and chosen items that changed since they were last
// announced; the dispatcher calls it after each event it has passed to the stand.
void AnnounceChangedValues();

// What readers that ask for an object's attributes get for the object: "valuetext" with the
// spoken value of a control that has one, "live" and "container-live" for a notice. Empty for
// any other object.
std::vector<std::pair<QString, QString>> ScreenReaderAttributes(QAccessibleInterface* iface);

// Watches the platform's connection to screen readers, where there is one, for the requests
// the toolkit does not answer well by itself (platform file).
void WatchScreenReaderConnection();
