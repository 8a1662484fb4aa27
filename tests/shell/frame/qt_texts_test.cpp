// The toolkit's own texts are Russian like the rest of the stands: the context menu of an edit
// field, the pupil's route to paste an answer, opened as a right click opens it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include "shell/controls/controls.h"
#include "shell/frame/labform.h"
#include "test_support.h"

namespace {

// A window with one edit field holding text, as a stand's answer field does.
class OneEdit : public QWidget {
public:
    OneEdit() {
        resize(200, 60);
        edit = new TEdit(this);
        edit->setGeometry(10, 10, 120, 21);
        edit->SetText(QStringLiteral("589"));
    }
    TEdit* edit;
};

TEST(QtTexts, EditFieldContextMenuReadsRussian) {
    OneEdit window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.edit->setFocus();
    window.edit->selectAll();

    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            window.edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(window.edit, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no context menu opened";

    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) texts << a->text().remove(QLatin1Char('&')).section('\t', 0, 0);
    menu->close();
    EXPECT_EQ(texts, QStringList({"Отменить действие", "Повторить действие", "Вырезать",
                                  "Копировать", "Вставить", "Удалить", "Выделить всё"}))
        << texts.join(" | ").toStdString();
}

}  // namespace
