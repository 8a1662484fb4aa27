// Screen readers: every control a pupil can use in either stand has a Russian name, and a new
// verdict is announced as a name change of the verdict label.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QRegularExpression>
#include <QTest>

#include "test_support.h"

#include "focuslab/mainUnit.h"
#include "spectrolab/mainUnit.h"

namespace {

// One Cyrillic letter anywhere is enough, so a name mixing Latin symbols with Russian words
// passes, while an empty name fails.
bool IsRussian(const QString& s) {
    // Ё and ё lie outside the ranges А-Я and а-я in Unicode, so they are listed separately.
    static const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
    return s.contains(cyrillic);
}

// The controls a pupil operates: fields, buttons, spin and up-down, and every image that
// reacts to the mouse (cursor, knob, ruler, arrows, click targets).
QList<QWidget*> OperatedControls(QWidget* form) {
    QList<QWidget*> out;
    // The search is recursive and ignores visibility, so controls hidden at the moment of the call
    // are collected too.
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w) ||
            qobject_cast<TSpinButton*>(w) || qobject_cast<TUpDown*>(w))
            out << w;
        else if (auto* img = qobject_cast<TImage*>(w); img && (img->OnMouseDown || img->OnClick))
            out << w;
    }
    return out;
}

// A failed ASSERT here leaves only this helper; the calling test carries on.
void ExpectEveryOperatedControlNamedInRussian(QWidget* form) {
    const auto controls = OperatedControls(form);
    // Without a lower bound, an empty list would let the loop below pass without checking
    // anything.
    ASSERT_GT(controls.size(), 8);
    for (QWidget* w : controls) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(iface, nullptr);
        const QString name = iface->text(QAccessible::Name);
        EXPECT_TRUE(IsRussian(name)) << w->metaObject()->className() << " at (" << w->x() << ","
                                     << w->y() << ") is named '" << name.toStdString() << "'";
    }
}

// Collects the announcements made while it lives.
struct AnnouncementRecorder {
    // The old handler is saved before the body replaces it. The new one captures this and does not
    // forward to the old one, so recorders must be destroyed in reverse order of creation.
    AnnouncementRecorder() : previous(Application().Announce) {
        Application().Announce = [this](QObject* o, QAccessible::Event e) {
            events.append({o, e});
        };
    }
    ~AnnouncementRecorder() { Application().Announce = previous; }
    bool Announced(QObject* o) const {
        // Object and event must match together: another kind of event on the same object does not
        // count.
        return events.contains(qMakePair(o, QAccessible::NameChanged));
    }
    std::function<void(QObject*, QAccessible::Event)> previous;
    QList<QPair<QObject*, QAccessible::Event>> events;
};

TEST(Accessibility, GratingStandNamesItsControlsAndAnnouncesTheVerdict) {
    ErrorBoxRecorder rec;
    spectrolab::TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ExpectEveryOperatedControlNamedInRussian(&form);

    form.Button2Click();
    // Created after Button2Click so that only later announcements count, and after the form so
    // that the handler is restored before the form is destroyed.
    AnnouncementRecorder announcements;
    form.Edit5->setFocus();
    QTest::keyClicks(form.Edit5, "380");
    QTest::mouseClick(form.Button6, Qt::LeftButton);
    EXPECT_TRUE(announcements.Announced(form.Lbl_otv));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form.Lbl_otv)->text(QAccessible::Name),
              form.Lbl_otv->Caption());
    // The equality above would also hold for two empty strings; this rules that out.
    EXPECT_TRUE(IsRussian(form.Lbl_otv->Caption()));
}

TEST(Accessibility, LensStandNamesItsControlsAndAnnouncesTheVerdict) {
    ErrorBoxRecorder rec;
    focuslab::TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ExpectEveryOperatedControlNamedInRussian(&form);

    form.Button2Click();
    AnnouncementRecorder announcements;
    // Nothing is typed first, so the verdict is announced for the fields as Button2Click left
    // them.
    QTest::mouseClick(form.Button6, Qt::LeftButton);
    EXPECT_TRUE(announcements.Announced(form.Lbl_otv));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form.Lbl_otv)->text(QAccessible::Name),
              form.Lbl_otv->Caption());
}

}  // namespace
