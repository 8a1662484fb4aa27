// Screen readers on the scene controls: the role, the Russian name and the value of the cursor,
// the spin button, the maxima, the knob and the ruler read through QAccessible, and a value
// change announced at every change, by key or by mouse.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <memory>

#include "test_support.h"

#include "focuslab/mainUnit.h"
#include "spectrolab/mainUnit.h"

namespace {

// Keeps the value changes announced while it lives, with the value the screen reader reads
// through the control's accessible interface at that moment. (Without a screen reader running
// the toolkit drops the events themselves, so the announcement is recorded where the
// application hands it to the toolkit.)
struct ValueChanges {
    ValueChanges() : previous(Application().Announce) {
        Application().Announce = [this](QObject* o, QAccessible::Event e) {
            if (e == QAccessible::ValueChanged)
                events.append(
                    {o, QAccessible::queryAccessibleInterface(o)->text(QAccessible::Value)});
        };
    }
    ~ValueChanges() { Application().Announce = previous; }
    QStringList Of(QObject* o) const {
        QStringList out;
        for (const auto& e : events)
            if (e.first == o) out << e.second;
        return out;
    }
    std::function<void(QObject*, QAccessible::Event)> previous;
    QList<QPair<QObject*, QString>> events;
};

QString Value(QWidget* w) {
    return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Value);
}
QAccessible::Role Role(QWidget* w) {
    return QAccessible::queryAccessibleInterface(w)->role();
}
QString Name(QWidget* w) {
    return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
}

void Key(QWidget* window, Qt::Key k, Qt::KeyboardModifiers m = {}) {
    QTest::keyClick(window->windowHandle(), k, m);
}

TEST(AccessibleValues, GratingStandTellsRoleNameAndValueAndAnnouncesEveryChange) {
    ErrorBoxRecorder rec;
    auto f = std::make_unique<spectrolab::TForm1>();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->Button2Click();

    const struct {
        QWidget* control;
        QAccessible::Role role;
        QString value;
    } start[] = {
        {f->Img_vizir, QAccessible::Slider, QStringLiteral("λ = 380 нм")},
        {f->SpinButton1, QAccessible::SpinBox, QStringLiteral("d = 1,0·10⁻⁵ м")},
        {f->TargetUp[1], QAccessible::List, QStringLiteral("порядок k = 1")},
    };
    for (const auto& s : start) {
        SCOPED_TRACE(Name(s.control).toStdString());
        EXPECT_EQ(Role(s.control), s.role);
        EXPECT_EQ(Value(s.control), s.value);
        EXPECT_TRUE(Name(s.control).contains(QRegularExpression(QStringLiteral("[а-я]"))));
    }

    ValueChanges changes;
    f->Img_vizir->setFocus(Qt::TabFocusReason);
    Key(f.get(), Qt::Key_Right);
    Key(f.get(), Qt::Key_PageUp);
    EXPECT_EQ(changes.Of(f->Img_vizir),
              (QStringList{QStringLiteral("λ = 381 нм"), QStringLiteral("λ = 391 нм")}));
    // The mouse's drag announces each new wavelength as well.
    const QPoint grab(2, 8);
    pupil::Press(f->Img_vizir, grab);
    pupil::Move(f->Img_vizir, grab + QPoint(209, 0));
    pupil::Release(f->Img_vizir, grab);  // the cursor has moved under the pointer
    EXPECT_EQ(changes.Of(f->Img_vizir).last(), QStringLiteral("λ = 600 нм"));
    EXPECT_EQ(Value(f->Img_vizir), QStringLiteral("λ = 600 нм"));

    f->SpinButton1->setFocus(Qt::TabFocusReason);
    Key(f.get(), Qt::Key_Up);
    EXPECT_EQ(changes.Of(f->SpinButton1), QStringList{QStringLiteral("d = 1,1·10⁻⁵ м")});
    QTest::mouseClick(f->SpinButton1, Qt::LeftButton, {}, QPoint(10, 6));
    EXPECT_EQ(changes.Of(f->SpinButton1).last(), QStringLiteral("d = 1,2·10⁻⁵ м"));

    // Choosing a maximum: the newly chosen one announces its order, the one left says nothing.
    f->TargetUp[1]->setFocus(Qt::TabFocusReason);
    Key(f.get(), Qt::Key_Right);
    EXPECT_EQ(changes.Of(f->TargetUp[2]), QStringList{QStringLiteral("порядок k = 2")});
    EXPECT_TRUE(changes.Of(f->TargetUp[1]).isEmpty());
    EXPECT_EQ(Value(f->TargetUp[1]), QString());
    QTest::mouseClick(f->TargetDown[1], Qt::LeftButton, {},
                      QPoint(f->TargetDown[1]->width() / 2, 5));
    EXPECT_EQ(changes.Of(f->TargetDown[1]), QStringList{QStringLiteral("порядок k = -1")});
}

TEST(AccessibleValues, LensStandTellsTheDistanceOfTheKnobAndThePlaceOfTheRuler) {
    ErrorBoxRecorder rec;
    auto f = std::make_unique<focuslab::TForm1>();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->Button2Click();
    EXPECT_EQ(Role(f->Img_polz), QAccessible::Slider);
    EXPECT_EQ(Value(f->Img_polz), QStringLiteral("расстояние 10,00 см"));
    EXPECT_EQ(Role(f->Img_linej), QAccessible::Graphic);

    ValueChanges changes;
    f->Img_polz->setFocus(Qt::TabFocusReason);
    Key(f.get(), Qt::Key_PageDown);
    Key(f.get(), Qt::Key_Right);
    Key(f.get(), Qt::Key_Right);
    EXPECT_EQ(changes.Of(f->Img_polz), (QStringList{QStringLiteral("расстояние 9,00 см"),
                                                    QStringLiteral("расстояние 8,98 см"),
                                                    QStringLiteral("расстояние 8,95 см")}));
    const QPoint grab(5, 7);
    pupil::Press(f->Img_polz, grab);
    pupil::Move(f->Img_polz, grab + QPoint(178, 0));
    pupil::Release(f->Img_polz, grab);
    EXPECT_EQ(changes.Of(f->Img_polz).last(), QStringLiteral("расстояние 4,50 см"));

    f->Img_linej->setFocus(Qt::TabFocusReason);
    const QString before = Value(f->Img_linej);
    Key(f.get(), Qt::Key_Left);
    EXPECT_EQ(changes.Of(f->Img_linej), QStringList{Value(f->Img_linej)});
    EXPECT_NE(Value(f->Img_linej), before);
}

}  // namespace
