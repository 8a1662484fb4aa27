#pragma once
// The page «Измерения» of a lesson: the errors of the instruments, the pupil's table of trials
// (typed by the pupil, never filled in by the program; each row's calculation checked as it is
// typed), the answers with their errors, the conclusion line, «Проверить» with its verdict and
// the count of checks, and the pupil's report («Отчёт», and «Печать» where there is a printer
// to offer). The page keeps every text as typed; it reports each change so that the session can
// keep the record.
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "shell/base/lesson.h"
#include "shell/lesson/lessonstand.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TMeasurementsPage : public QWidget {
public:
    // `canPrint`: whether «Печать» is offered.
    TMeasurementsPage(QWidget* parent, const LessonStand& stand, bool canPrint);

    // The heading: which lesson, whose, which variant.
    void SetHeading(const QString& text);
    // Shows the record's table, answers, conclusion, tries and last verdict.
    void Show(const lesson::LessonRecord& record);
    // Writes the page's entries (rows, answers, conclusion) into `record`; tries and verdict
    // are the session's.
    void Collect(lesson::LessonRecord* record) const;
    // A line about keeping the record (a save that failed, a damaged file set aside).
    void SetStatus(const QString& text);
    // The verdict after a check and the count of checks so far.
    void ShowVerdict(bool checked, bool right, const QString& reason, int tries);

    // Called after every change the pupil makes, and when «Проверить» is pressed.
    std::function<void()> OnChange;
    std::function<void()> OnCheck;
    // «Отчёт» and «Печать» pressed.
    std::function<void()> OnReport;
    std::function<void()> OnPrint;

    QLabel* Heading;
    QTableWidget* Table;
    QPushButton* AddRow;
    QPushButton* RemoveRow;
    QList<QLineEdit*> AnswerFields;  // value, error, value, error, ...
    QLineEdit* Conclusion;
    QPushButton* Check;
    QPushButton* ReportButton;
    QPushButton* PrintButton;  // hidden where reports cannot be printed
    QLabel* Verdict;
    QLabel* Reason;
    QLabel* Tries;
    QLabel* Status;

private:
    void AppendRow(const QStringList& cells);
    void CheckRow(int row);
    QStringList RowCells(int row) const;
    void Changed();

    LessonStand stand_;
    int checkColumn_ = 0;
    bool filling_ = false;  // the record is being shown: no change to report
};
