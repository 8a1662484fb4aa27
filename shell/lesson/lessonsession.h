#pragma once
// A lesson on a stand's window: the stand put into the lesson, the page «Измерения» with its
// button in the free place of the page button row, the lesson shown in the window's title, and
// the pupil's record kept after every change and read back when the same pupil opens the same
// lesson again. In a course system the record also goes to the course after every change, and
// each check's score with it. Nothing of this exists on a plain start.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <optional>

#include "shell/base/lesson.h"
#include "shell/lesson/course.h"
#include "shell/lesson/lessonstand.h"
#include "shell/lesson/startform.h"
#include "shell/raster/document.h"

class TButton;
class TLabForm;
class TMeasurementsPage;

class TLessonSession : public QObject {
public:
    // `learner`: the course the lesson runs in, if any.
    TLessonSession(TLabForm& form, const LessonStand& stand, const LessonIdentity& identity,
                   const std::optional<course::Learner>& learner = std::nullopt);

    TButton* PageButton;  // «Измерения»
    TMeasurementsPage* Page;

    const lesson::LessonRecord& Record() const { return record_; }
    const QString& Key() const { return key_; }
    void ShowPage();
    // The pupil's report of the record as it stands, with the scene as last drawn, made at
    // `made`.
    LabDocument Report(const QDateTime& made) const;

private:
    void Keep();
    void CheckAnswer();
    void ShowStatus();
    void SaveReport();
    void PrintReport();

    TLabForm& form_;
    LessonStand stand_;
    QString standTitle_;  // the stand's title, without the lesson's
    lesson::LessonRecord record_;
    QString key_;
    QString damage_;     // what was found of a damaged record at the start
    QString saveError_;  // why the last save failed
    bool inCourse_ = false;
    QString courseSaveError_;    // what the course answered to the last record handed to it
    QString courseReportError_;  // ... and to the last check reported
    QString reportError_;        // why the last report was not saved or printed
};

// The lesson's text in the window's title and on the page: "урок ABC12 · Иванов Иван, 9Б ·
// вариант 7".
QString LessonLine(const LessonIdentity& identity);

// The lesson a course's learner starts without the form, or nullopt when the course does not
// give enough for one (no valid lesson code in its launch data nor in `code`, or no learner id).
std::optional<LessonIdentity> CourseIdentity(const QString& stand, const course::Learner& learner,
                                             const QString& code);

// Starts a lesson on the shown window: the start form over it (the code filled in when given);
// «Начать» starts the session, «Отмена» closes the window. In a course system that gives the
// learner and the lesson code there is no form: the learner's name is the pupil's, the variant
// follows from the learner's id.
void StartLesson(TLabForm& form, const LessonStand& stand, const QString& code);
