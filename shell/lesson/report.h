#pragma once
// The pupil's report of a lesson: who, which lesson and variant, what the work was, the table
// and the answers exactly as typed with the program's checks of them, the verdict, the scene as
// the stand drew it and the pupil's conclusion, as an A4 document (one or two pages).
#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include "shell/base/lesson.h"
#include "shell/lesson/lessonstand.h"
#include "shell/raster/document.h"

// What a pupil's report shows; never the hidden value.
struct LessonReport {
    QString standTitle;  // the stand's title (stands.txt)
    QString pupil;
    QString group;
    QString code;
    int variant = 0;
    QDateTime made;
    QString goal;
    QString equipment;
    QString formula;
    QStringList instrumentErrors;
    QStringList columns;  // the table's headers, the stand's columns
    struct Row {
        int number = 0;     // the row's place in the pupil's table, from 1 (blank rows count)
        QStringList cells;  // as typed
        QString check;      // «расчёт верен» or what is wrong
    };
    QList<Row> rows;      // the rows with anything typed; blank rows are left out
    int blankRows = 0;    // how many were left out
    QStringList answers;  // one line a LessonAnswer: "λ = 550 ± 5 нм", «—» for an empty field
    bool checked = false;  // «Проверить» pressed at least once
    bool right = false;
    QString reason;  // why not right, as the page showed it
    int tries = 0;
    QImage scene;
    QString conclusion;
};

LessonReport MakeLessonReport(const LessonStand& stand, const QString& standTitle,
                              const lesson::LessonRecord& record, const QImage& scene,
                              const QDateTime& made);

LabDocument ReportDocument(const LessonReport& report);

// "<stand>-<pupil>-<yyyy-MM-dd>.pdf", the pupil's name made safe as a file name on Linux,
// Windows and as a browser download: letters (Cyrillic ones too) and digits kept, every run of
// anything else (spaces, path separators, Windows' reserved <>:"/\|?*, control characters,
// dots) one '_', none at either end, at most kMaxNamePart characters, «ученик» for a name with
// nothing left.
QString ReportFileName(const QString& stand, const QString& pupil, const QDate& date);
inline constexpr int kMaxNamePart = 60;
