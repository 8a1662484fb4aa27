#pragma once
// A lesson on a bench's window: the stand put into the lesson, the page «Измерения» with its
// button in the free place of the page button row, the lesson shown in the window's title, and
// the pupil's record kept after every change and read back when the same pupil opens the same
// lesson again. Nothing of this exists on a plain start.
#include <QObject>
#include <QString>

#include "shell/base/lesson.h"
#include "shell/lesson/lessonbench.h"
#include "shell/lesson/startform.h"

class TButton;
class TLabForm;
class TMeasurementsPage;

class TLessonSession : public QObject {
public:
    TLessonSession(TLabForm& form, const LessonBench& bench, const LessonIdentity& identity);

    TButton* PageButton;  // «Измерения»
    TMeasurementsPage* Page;

    const lesson::LessonRecord& Record() const { return record_; }
    const QString& Key() const { return key_; }
    void ShowPage();

private:
    void Keep();
    void CheckAnswer();
    void ShowStatus();

    TLabForm& form_;
    LessonBench bench_;
    lesson::LessonRecord record_;
    QString key_;
    QString damage_;     // what was found of a damaged record at the start
    QString saveError_;  // why the last save failed
};

// The lesson's text in the window's title and on the page: "урок ABC12 · Иванов Иван, 9Б ·
// вариант 7".
QString LessonLine(const LessonIdentity& identity);

// Starts a lesson on the shown window: the start form over it (the code filled in when given);
// «Начать» starts the session, «Отмена» closes the window.
void StartLesson(TLabForm& form, const LessonBench& bench, const QString& code);
