#pragma once
// What a stand gives the lesson layer: the columns of its table of trials, the errors of its
// instruments, its answer fields, and its rules. The stand's own form puts itself into the lesson
// (TLabForm::EnterLesson); everything else of a lesson is the same for every stand.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "shell/base/lesson.h"

struct LessonColumn {
    QString header;  // "y, см"
    QString name;  // what a screen reader says of a cell: "Координата максимума y, см"
};

// One answer: the value and its absolute error, typed as "λ = [ ] ± [ ] нм".
struct LessonAnswer {
    QString symbol;  // "λ"
    QString unit;    // "нм"
    QString name;    // for a screen reader: "Длина волны"
};

struct LessonStand {
    QString stand;  // the program's name, "spectrolab"
    // The goal of the work and the equipment on the stand, one sentence each (the report).
    QString goal;
    QString equipment;
    QList<LessonColumn> columns;
    // The absolute error of each direct measurement, one line each, shown above the table.
    QStringList instrumentErrors;
    // The formula the calculated columns follow, one line.
    QString formula;
    QList<LessonAnswer> answers;
    std::function<lesson::TrialCheck(const QStringList& row)> checkTrial;
    // The verdict for (code, variant): the stand's rule with its hidden value.
    std::function<lesson::Verdict(const QString& code, int variant, const QList<QStringList>& rows,
                                  const QStringList& answers)>
        judge;
};
