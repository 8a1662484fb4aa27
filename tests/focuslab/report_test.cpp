// The lens stand's lesson report at its largest: a pupil's name of more than 120 letters, part
// of it one word, forty trials and no conclusion still make at most two A4 pages on which a PDF
// reader (poppler-utils) finds every typed cell whole, every word inside the margins and no
// word over another; the scene is the stand's own raster and the hidden focal length is
// nowhere. The key the program writes holds every variant's F and D.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QProcess>
#include <QTimeZone>
#include <cmath>

#include "focuslab/lesson.h"
#include "focuslab/lessonrules.h"
#include "focuslab/mainUnit.h"
#include "lesson_support.h"
#include "pdf_support.h"
#include "shell/lesson/report.h"
#include "test_support.h"

namespace focuslab {
namespace {

using pdf_test::PdfFile;

// Drops all whitespace, so a text compares equal however the PDF broke it into lines; missing or
// extra spaces therefore go unnoticed.
QString Squeezed(const QString& text) {
    return QString(text).remove(QRegularExpression(QStringLiteral("\\s+")));
}

// The record is filled by hand instead of through the page, laid out once, and the PDF is then
// read back as placed words, as text and as images.
TEST(FocuslabReport, ALongNameAndFortyRowsStayOnTwoPagesWithinTheMargins) {
    lesson::LessonRecord r;
    r.stand = QStringLiteral("focuslab");
    r.code = QStringLiteral("LONG40");
    // One unbroken word of 19 * 6 = 114 letters, then 25 more characters: 139 in all, so the name
    // cannot be wrapped at spaces alone.
    r.pupil = QStringLiteral("Константинопольская").repeated(6) +
              QStringLiteral(" Анна-Мария Александровна");
    ASSERT_GE(r.pupil.size(), 120);
    r.group = QStringLiteral("11А");
    r.variant = 40;
    for (int i = 0; i < 40; ++i) {
        const long double d = 10 + i * 0.25L;
        const long double f = 5 + i * 0.1L;
        // Thin lens formula in centimetres: the first row has d = 10 and f = 5, so F = 50 / 15 ≈
        // 3.33 cm and D = 100 / F = 30 dioptres.
        const long double F = d * f / (d + f);
        r.rows << QStringList{lesson::NumberText(d, 2), lesson::NumberText(f, 1),
                              lesson::NumberText(F, 2), lesson::NumberText(100 / F, 1)};
    }
    r.rows[17][2] = QStringLiteral("не знаю");  // a row whose check says what is wrong
    // In order: F, its error, D, its error. The two left empty must come out as dashes in the
    // lines checked below.
    r.answers = {QStringLiteral("3,40"), QString(), QString(), QStringLiteral("0,5")};
    r.tries = 12;
    r.verdict = QStringLiteral("Ответ — числа.");

    auto form = OpenStand<TForm1>();
    // The same code and variant as in the record, since the hidden focal length looked for at the
    // end is derived from this pair.
    form->EnterLesson(r.code, r.variant);
    QCoreApplication::processEvents();
    const QImage scene = form->SceneRaster();
    ASSERT_FALSE(scene.isNull());

    const LessonStand stand = Lesson();
    const LabDocument document =
        ReportDocument(MakeLessonReport(stand, QStringLiteral("Оптическая сила линзы"), r, scene,
                                        QDateTime(QDate(2026, 12, 18), QTime(14, 5), Qt::UTC)));
    const PdfFile pdf(document.Pdf(QStringLiteral("Отчёт")));

    QList<PdfFile::Page> pages;
    // Also fills `pages`, so the page checks have to come after this call.
    const QList<PdfFile::Word> words = pdf.Words(&pages);
    EXPECT_LE(pages.size(), 2);
    ASSERT_EQ(pages.size(), document.PageCount());
    for (const PdfFile::Page& p : pages) {
        // A4 is about 595.28 x 841.89 points; the tolerance of 1 covers the rounding.
        EXPECT_NEAR(p.width, 595, 1);
        EXPECT_NEAR(p.height, 842, 1);
    }
    pdf_test::ExpectLaidOut(words, LabDocument::kMarginLeft, LabDocument::kMarginTop,
                            LabDocument::kPageWidth - LabDocument::kMarginRight,
                            LabDocument::kPageHeight - LabDocument::kMarginBottom);

    const QString text = pdf.Text();
    // Keeps the cells of a table row side by side on one line, which the row patterns below rely
    // on; the plain text serves for running sentences.
    const QString layout = pdf.Text({QStringLiteral("-layout")});
    EXPECT_TRUE(Squeezed(text).contains(Squeezed(r.pupil))) << "the name is not read back whole";
    for (int i = 0; i < r.rows.size(); ++i) {
        QStringList parts{QString::number(i + 1)};
        for (const QString& cell : r.rows[i]) parts << QRegularExpression::escape(cell);
        // The row number must open its line, so row 1 cannot be found in the tail of row 11 or 21.
        const QRegularExpression line(QStringLiteral("(^|\\n)\\s*") +
                                      parts.join(QStringLiteral("\\s+")));
        EXPECT_TRUE(line.match(layout).hasMatch())
            << "row " << i + 1 << ": " << line.pattern().toStdString();
    }
    // Forty rows less the one at index 17, whose F is not a number.
    EXPECT_EQ(text.count(QStringLiteral("расчёт верен")), 39);
    EXPECT_TRUE(Squeezed(text).contains(Squeezed(stand.checkTrial(r.rows[17]).message)));
    EXPECT_TRUE(text.contains(QStringLiteral("F = 3,40 ± — см")));
    EXPECT_TRUE(text.contains(QStringLiteral("D = — ± 0,5 дптр")));
    EXPECT_TRUE(text.contains(QStringLiteral("Проверок: 12")));
    // With the multiline option `$` matches at a line's end, so this holds only if nothing follows
    // the heading on its line.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("Вывод:\\s*$"), QRegularExpression::MultilineOption)
            .match(text)
            .hasMatch());

    // The scene, stored and rasterised, is the stand's raster.
    const QList<QImage> images = pdf.Images();
    ASSERT_EQ(images.size(), 1);
    // Image comparison takes the pixel format into account, hence the conversion first.
    EXPECT_TRUE(images[0] == scene.convertToFormat(QImage::Format_RGB32));
    EXPECT_NE(pdf_test::FindPicture(pdf.PageImage(1, 144), scene), QPoint(-1, -1));

    const std::int32_t mm = LessonFocusMm(r.code, r.variant);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // F in cm and D in dioptres from whole millimetres: 125 mm would give 12.5 and 8.00. A match
    // anywhere fails, typed cells included, so changing the code, variant or rows may make a typed
    // value coincide with the hidden one.
    EXPECT_TRUE(lesson_test::TextsWithNumber(lines, lesson::NumberText(mm / 10.0L, 1)).isEmpty());
    EXPECT_TRUE(lesson_test::TextsWithNumber(lines, lesson::NumberText(1000.0L / mm, 2)).isEmpty());
}

TEST(FocuslabKeyPdf, TheProgramWritesEveryVariantsLine) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("key.pdf"));
    // Runs the built program itself, so its command line is exercised along with the key's layout.
    const PdfFile pdf(pdf_test::WrittenBy(
        QStringLiteral(LAB_FOCUSLAB_PROGRAM),
        {QStringLiteral("--key=LENS7"), QStringLiteral("--pdf=") + file}, file));
    const QString layout = pdf.Text({QStringLiteral("-layout")});
    EXPECT_TRUE(layout.contains(QStringLiteral("Ключ урока LENS7")));
    EXPECT_TRUE(layout.contains(QStringLiteral("Оптическая сила линзы")));
    for (int v = lesson::kFirstVariant; v <= lesson::kLastVariant; ++v) {
        const std::int32_t mm = LessonFocusMm(QStringLiteral("LENS7"), v);
        const QRegularExpression line(
            QStringLiteral("(^|\\n)\\s*%1\\s+F = %2 см, D =\\s+%3 дптр")
                .arg(v)
                .arg(QRegularExpression::escape(lesson::NumberText(mm / 10.0L, 1)),
                     QRegularExpression::escape(lesson::NumberText(1000.0L / mm, 2))));
        EXPECT_TRUE(line.match(layout).hasMatch()) << "variant " << v;
    }
}

}  // namespace
}  // namespace focuslab
