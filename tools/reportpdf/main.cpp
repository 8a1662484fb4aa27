// reportpdf: the report of one fixed lesson record of each stand, at a fixed time, with the
// stand's own scene for the record's lesson code and variant, made as the program makes it.
// With a folder argument it writes <stand>.pdf there; without one (the browser's page) it logs
// each document as lines "pdf <stand> <base64 piece>", then "end". Each platform's build must
// give the same documents as the x86_64 build, read back by poppler.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <functional>
#include <memory>

#include "focuslab/lesson.h"
#include "focuslab/mainUnit.h"
#include "focuslab/stand.h"
#include "shell/frame/fonts.h"
#include "shell/frame/labform.h"
#include "shell/lesson/report.h"
#include "spectrolab/lesson.h"
#include "spectrolab/mainUnit.h"
#include "spectrolab/stand.h"

namespace {

struct Stand {
    const char* name;
    QString title;
    std::function<std::unique_ptr<TLabForm>()> form;
    std::function<LessonStand()> lesson;
    QList<QStringList> rows;
    QStringList answers;
};

QByteArray Report(const Stand& stand) {
    lesson::LessonRecord r;
    r.stand = QString::fromLatin1(stand.name);
    r.code = *lesson::NormalizeCode(QStringLiteral("9Б-ОПТ"));
    r.pupil = QStringLiteral("Соколова-Ильинская Александра");
    r.group = QStringLiteral("9Б");
    r.variant = 12;
    r.rows = stand.rows;
    r.answers = stand.answers;
    r.conclusion = QStringLiteral("Опыты сходятся; ответ дан с погрешностью приборов.");
    r.tries = 2;
    r.verdict = QStringLiteral("Истинное значение вне вашего интервала.");
    const std::unique_ptr<TLabForm> form = stand.form();
    form->EnterLesson(r.code, r.variant);
    const QDateTime made(QDate(2026, 12, 18), QTime(10, 40), Qt::UTC);
    return ReportDocument(
               MakeLessonReport(stand.lesson(), stand.title, r, form->SceneRaster(), made))
        .Pdf(QStringLiteral("Отчёт"));
}

}  // namespace

int main(int argc, char** argv) {
    PinLabFonts();
    QApplication app(argc, argv);
    InitLabApplication();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const Stand stands[] = {
        {spectrolab::kStandName,
         QString::fromUtf8(spectrolab::kStandTitle),
         [] { return std::make_unique<spectrolab::TForm1>(); },
         spectrolab::Lesson,
         {{"1,0", "1", "2,76", "552,0"},
          {"1,0", "2", "5,52", "551.9"},
          {},
          {"2,0", "-1", "1,38", "610"},
          {"1,1", "3", "семь", "1"}},
         {"551,3", "4,5"}},
        {focuslab::kStandName,
         QString::fromUtf8(focuslab::kStandTitle),
         [] { return std::make_unique<focuslab::TForm1>(); },
         focuslab::Lesson,
         {{"12,50", "6,4", "4,23", "23,6"},
          {"15,00", "5,9", "4,23", "23,6"},
          {"20,00", "5,3", "x", ""}},
         {"4,23", "0,05", "23,6", ""}},
    };
    for (const Stand& stand : stands) {
        const QByteArray pdf = Report(stand);
        if (!folder.isEmpty()) {
            QFile file(
                QDir(folder).filePath(QStringLiteral("%1.pdf").arg(QLatin1String(stand.name))));
            if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) return 1;
            continue;
        }
        // The browser's console takes lines of any length, but shorter ones survive every log.
        const QByteArray base64 = pdf.toBase64();
        for (qsizetype at = 0; at < base64.size(); at += 4096)
            std::printf("pdf %s %s\n", stand.name, base64.mid(at, 4096).constData());
    }
    std::printf("end\n");
    std::fflush(stdout);
    return 0;
}
