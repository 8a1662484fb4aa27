/*
 * Builds a pupil's report in two steps. MakeLessonReport gathers the stand's descriptions and the
 * record's entries into a plain LessonReport, checking the filled rows anew through the stand.
 * ReportDocument then lays that struct out as a document and needs neither stand nor record.
 * ReportFileName stands apart and works from its arguments alone.
 */
#include "shell/lesson/report.h"

namespace {

const QString kDash = QStringLiteral("—");

// Text of spaces alone counts as empty; anything else comes back untrimmed, so the report shows it
// as typed.
QString OrDash(const QString& typed) {
    return typed.trimmed().isEmpty() ? kDash : typed;
}

// A row without any cells is blank too.
bool BlankRow(const QStringList& row) {
    for (const QString& cell : row)
        if (!cell.trimmed().isEmpty()) return false;
    return true;
}

// A name part of a file name: letters, digits and inner hyphens kept, any other run one '_'.
QString SafePart(const QString& text, int limit, const QString& empty) {
    QString out;
    // Composing comes first: «й» typed as «и» plus a combining mark would otherwise lose the mark
    // to '_', since a mark is no letter.
    for (QChar c : text.normalized(QString::NormalizationForm_C)) {
        const bool keep = c.isLetterOrNumber() || c == QLatin1Char('-');
        // The endsWith test folds a run into one separator: "Иванов  И. П." becomes "Иванов_И_П_",
        // and the trim below takes the last '_'.
        if (keep)
            out += c;
        else if (!out.endsWith(QLatin1Char('_')))
            out += QLatin1Char('_');
    }
    // A half of a surrogate pair is no letter and went to '_' above; the ends lose the
    // separators, so that no name starts with a dot-like or option-like character.
    auto trim = [](QString& s) {
        while (!s.isEmpty() && (s.front() == QLatin1Char('_') || s.front() == QLatin1Char('-')))
            s.remove(0, 1);
        while (!s.isEmpty() && (s.back() == QLatin1Char('_') || s.back() == QLatin1Char('-')))
            s.chop(1);
    };
    trim(out);
    // The cut can land just after a separator, hence the second trim; the result may then be
    // shorter than the limit. No surrogate pair can be split here, as none is left.
    if (out.size() > limit) {
        out.truncate(limit);
        trim(out);
    }
    // A name such as "..." shrinks to "_" and then to nothing, so the fallback is used,
    // unfiltered.
    return out.isEmpty() ? empty : out;
}

}  // namespace

LessonReport MakeLessonReport(const LessonStand& stand, const QString& standTitle,
                              const lesson::LessonRecord& record, const QImage& scene,
                              const QDateTime& made) {
    LessonReport r;
    r.standTitle = standTitle;
    r.pupil = record.pupil;
    r.group = record.group;
    r.code = record.code;
    r.variant = record.variant;
    r.made = made;
    r.goal = stand.goal;
    r.equipment = stand.equipment;
    r.formula = stand.formula;
    r.instrumentErrors = stand.instrumentErrors;
    for (const LessonColumn& c : stand.columns) r.columns << c.header;
    // Counted by index because the number printed is the place in the pupil's table: typed, blank,
    // typed gives rows 1 and 3 with blankRows 1.
    for (int i = 0; i < record.rows.size(); ++i) {
        const QStringList& row = record.rows[i];
        if (BlankRow(row)) {
            ++r.blankRows;
            continue;
        }
        // A stand may have no checkTrial; a default TrialCheck then stands in. Any state but Right
        // prints the check's own message.
        const lesson::TrialCheck check =
            stand.checkTrial ? stand.checkTrial(row) : lesson::TrialCheck{};
        r.rows.append({i + 1, row,
                       check.state == lesson::TrialCheck::State::Right
                           ? QStringLiteral("расчёт верен")
                           : check.message});
    }
    // Answers lie flat in the record, value then error: the second answer reads entries 2 and 3. A
    // list that is too short yields empty strings, which print as dashes.
    for (int i = 0; i < stand.answers.size(); ++i) {
        const LessonAnswer& a = stand.answers[i];
        // All four texts go in through one arg call, so a "%1" typed by the pupil is not taken for
        // a placeholder.
        r.answers << QStringLiteral("%1 = %2 ± %3 %4")
                         .arg(a.symbol, OrDash(record.answers.value(2 * i)),
                              OrDash(record.answers.value(2 * i + 1)), a.unit);
    }
    r.checked = record.tries > 0;
    r.right = record.right;
    // A right answer carries no reason, whatever verdict text the record holds.
    r.reason = record.right ? QString() : record.verdict;
    r.tries = record.tries;
    r.scene = scene;
    r.conclusion = record.conclusion;
    return r;
}

LabDocument ReportDocument(const LessonReport& report) {
    LabDocument d;
    d.AddTitle(report.standTitle);
    d.AddTitle(QStringLiteral("Отчёт о лабораторной работе"));
    d.AddField(QStringLiteral("Ученик"), OrDash(report.pupil));
    d.AddField(QStringLiteral("Класс"), OrDash(report.group));
    d.AddField(QStringLiteral("Дата и время"),
               report.made.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    d.AddField(QStringLiteral("Код урока"), report.code);
    d.AddField(QStringLiteral("Вариант"), QString::number(report.variant));
    d.AddField(QStringLiteral("Цель работы"), report.goal);
    d.AddField(QStringLiteral("Оборудование"), report.equipment);
    d.AddField(QStringLiteral("Расчётные формулы"), report.formula);
    d.AddField(QStringLiteral("Погрешности приборов"),
               report.instrumentErrors.join(QStringLiteral("; ")));

    // Without a scene both the picture and its caption are left out.
    if (!report.scene.isNull())
        d.AddPicture(report.scene,
                     QStringLiteral("Опыт на стенде, вариант %1").arg(report.variant));

    d.AddHeading(QStringLiteral("Таблица опытов"));
    // A table with only blank rows ends here too, since those were dropped earlier; their count is
    // then not mentioned.
    if (report.rows.isEmpty()) {
        d.AddParagraph(QStringLiteral("Опыты не записаны."));
    } else {
        // Widths, headers and cells must grow in step: the number, one entry for each stand
        // column, then the check. Three stand columns make five entries in each list.
        QList<double> widths{0.6};
        QStringList header{QStringLiteral("№")};
        for (const QString& c : report.columns) {
            widths << 1.3;
            header << c;
        }
        widths << 2.6;
        header << QStringLiteral("Проверка расчёта");
        QList<QStringList> rows;
        for (const LessonReport::Row& row : report.rows) {
            QStringList cells{QString::number(row.number)};
            // Runs over the headers, not the typed cells: a short row is filled up with empty
            // cells and surplus ones are dropped, so each row fits the header.
            for (int c = 0; c < report.columns.size(); ++c) cells << row.cells.value(c);
            cells << row.check;
            rows << cells;
        }
        d.AddTable(widths, header, rows);
        if (report.blankRows > 0)
            d.AddParagraph(QStringLiteral("Пустые строки таблицы не показаны (%1); номер опыта — "
                                          "его строка в таблице.")
                               .arg(report.blankRows));
    }

    d.AddHeading(QStringLiteral("Ответ"));
    for (const QString& answer : report.answers) d.AddParagraph(answer);
    if (report.checked) {
        QList<LabDocument::Span> verdict{
            {report.right ? QStringLiteral("Верно !") : QStringLiteral("Неверно !"), true}};
        // The reason follows in the same paragraph, and only for a wrong answer that has one.
        if (!report.right && !report.reason.isEmpty())
            verdict.append({QStringLiteral(" ") + report.reason, false});
        d.AddParagraph(verdict);
        d.AddParagraph(QStringLiteral("Проверок: %1").arg(report.tries));
    } else {
        d.AddParagraph(QStringLiteral("Ответ ещё не проверялся."));
    }
    d.AddField(QStringLiteral("Вывод"), report.conclusion);
    return d;
}

// Each part is limited on its own, so with a four-digit year the name has at most 60 + 1 + 60 + 1
// + 10 + 4 = 136 characters. The same stand, pupil and day give the same name again.
QString ReportFileName(const QString& stand, const QString& pupil, const QDate& date) {
    return QStringLiteral("%1-%2-%3.pdf")
        .arg(SafePart(stand, kMaxNamePart, QStringLiteral("lab")),
             SafePart(pupil, kMaxNamePart, QStringLiteral("ученик")),
             date.toString(QStringLiteral("yyyy-MM-dd")));
}
