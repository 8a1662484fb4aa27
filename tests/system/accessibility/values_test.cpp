// Screen readers on the scene controls: the role, the Russian name and the value of the cursor,
// the spin button, the knob and the ruler read through QAccessible, with the numbers of their
// value interface, a value change announced at every change, by key or by mouse, and the maxima
// as one list of the drawn ones whose chosen item is the selected one.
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
            if (e == QAccessible::Selection) selections.append(o);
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
    QList<QObject*> selections;
};

// The numbers of a control's value interface: current, minimum, maximum, step.
std::vector<double> Numbers(QWidget* w) {
    QAccessibleValueInterface* v = QAccessible::queryAccessibleInterface(w)->valueInterface();
    if (!v) return {};
    return {v->currentValue().toDouble(), v->minimumValue().toDouble(),
            v->maximumValue().toDouble(), v->minimumStepSize().toDouble()};
}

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
        std::vector<double> numbers;
    } start[] = {
        {f->Img_vizir, QAccessible::Slider, QStringLiteral("λ = 380 нм"), {380, 380, 760, 1}},
        {f->SpinButton1, QAccessible::SpinBox, QStringLiteral("d = 1,0·10⁻⁵ м"), {1, 1, 3, 0.1}},
    };
    for (const auto& s : start) {
        SCOPED_TRACE(Name(s.control).toStdString());
        EXPECT_EQ(Role(s.control), s.role);
        EXPECT_EQ(Value(s.control), s.value);
        EXPECT_EQ(Numbers(s.control), s.numbers);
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

    // The maxima: one list of the drawn ones, in order of k, the chosen one selected; choosing
    // another by key or by mouse moves the selection and announces it on both.
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(f->TargetUp[1]);
    QAccessibleInterface* list = item->parent();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Максимумы"));
    EXPECT_EQ(item->role(), QAccessible::ListItem);
    QStringList listed;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* c = list->child(i);
        EXPECT_EQ(list->indexOfChild(c), i);
        EXPECT_EQ(c->parent(), list);
        listed << c->text(QAccessible::Name);
        EXPECT_EQ(c->state().selected, c == item) << listed.last().toStdString();
        EXPECT_FALSE(c->state().invisible) << listed.last().toStdString();
    }
    // d = 1,2·10⁻⁵ м and λ = 600 nm: y = k·λ·L/d is 2,5 cm an order (1,90 cm for order 1 at
    // 380 nm and d = 1,0), and the screen reaches 5 cm: orders up to 2 on each side, no further.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Максимум порядка минус 2"),
                                   QStringLiteral("Максимум порядка минус 1"),
                                   QStringLiteral("Центральный максимум, порядок 0"),
                                   QStringLiteral("Максимум порядка 1"),
                                   QStringLiteral("Максимум порядка 2")}));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(f->TargetUp[3])->state().invisible);
    f->TargetUp[1]->setFocus(Qt::TabFocusReason);
    Key(f.get(), Qt::Key_Right);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(f->TargetUp[2])->state().selected);
    EXPECT_FALSE(item->state().selected);
    EXPECT_EQ(changes.selections, (QList<QObject*>{f->TargetUp[1], f->TargetUp[2]}));
    QTest::mouseClick(f->TargetDown[1], Qt::LeftButton, {},
                      QPoint(f->TargetDown[1]->width() / 2, 5));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(f->TargetDown[1])->state().selected);
    EXPECT_EQ(changes.selections.mid(2), (QList<QObject*>{f->TargetUp[2], f->TargetDown[1]}));
}

TEST(AccessibleValues, LensStandTellsTheDistanceOfTheKnobAndThePlaceOfTheRuler) {
    ErrorBoxRecorder rec;
    auto f = std::make_unique<focuslab::TForm1>();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->Button2Click();
    EXPECT_EQ(Role(f->Img_polz), QAccessible::Slider);
    EXPECT_EQ(Value(f->Img_polz), QStringLiteral("расстояние 10,00 см"));
    EXPECT_EQ(Numbers(f->Img_polz), (std::vector<double>{10, 1, 10, 0.025}));
    EXPECT_EQ(Role(f->Img_linej), QAccessible::Slider);
    // The ruler as the form places it: its zero mark (column 9) at 537 + 9 in its frame, the
    // lens at 8 + 450, 2,20 cm to the right; its edge at 35, the axis at 25 + 222, 5,30 cm above.
    EXPECT_EQ(Value(f->Img_linej),
              QStringLiteral("ноль линейки 2,20 см правее линзы, край 5,30 см выше оси"));
    EXPECT_EQ(Numbers(f->Img_linej), (std::vector<double>{2.2, -18.725, 13.025, 0.025}));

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
    Key(f.get(), Qt::Key_Left);
    Key(f.get(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(changes.Of(f->Img_linej),
              (QStringList{QStringLiteral("ноль линейки 2,18 см правее линзы, край 5,30 см выше оси"),
                           QStringLiteral("ноль линейки 2,18 см правее линзы, край 5,55 см выше оси")}));
}

// The right answers of the lens stand are out of readers' reach until the check shows them.
TEST(AccessibleValues, LensStandKeepsTheRightAnswersFromReadersUntilTheCheck) {
    ErrorBoxRecorder rec;
    auto f = std::make_unique<focuslab::TForm1>();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->Button2Click();
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(f->Ed_f)->parent();
    const auto reachable = [&](QWidget* w) {
        return group->indexOfChild(QAccessible::queryAccessibleInterface(w)) >= 0;
    };
    ASSERT_FALSE(f->Ed_otv_f->Text().isEmpty());
    EXPECT_FALSE(reachable(f->Ed_otv_f));
    EXPECT_FALSE(reachable(f->Ed_otv_o));
    EXPECT_TRUE(KeptFromScreenReaders(f->Ed_otv_f));
    EXPECT_TRUE(reachable(f->Ed_f));
    f->Button6Click();
    EXPECT_TRUE(reachable(f->Ed_otv_f));
    EXPECT_TRUE(reachable(f->Ed_otv_o));
    EXPECT_FALSE(KeptFromScreenReaders(f->Ed_otv_f));
    f->Button6Click();
    EXPECT_FALSE(reachable(f->Ed_otv_f));
}

}  // namespace
