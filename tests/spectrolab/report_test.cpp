// The grating stand's lesson report and teacher's key as a PDF reader reads them (poppler-utils):
// every field of the pupil's record, the table cell by cell as typed with each row's check, the
// verdict and its count, the scene as the stand drew it pixel for pixel, and never the hidden
// wavelength; the key written by the program itself holds every variant's wavelength.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QProcess>
#include <QTimeZone>

#include "lesson_support.h"
#include "pdf_support.h"
#include "shell/lesson/report.h"
#include "spectrolab/lesson.h"
#include "spectrolab/lessonrules.h"
#include "spectrolab/mainUnit.h"
#include "test_support.h"

namespace spectrolab {
namespace {

using pdf_test::PdfFile;

QString Squeezed(const QString& text) {
    return QString(text).remove(QRegularExpression(QStringLiteral("\\s+")));
}

lesson::LessonRecord Fixture() {
    lesson::LessonRecord r;
    r.stand = QStringLiteral("spectrolab");
    r.code = QStringLiteral("ABC12");
    r.pupil = QStringLiteral("Петрова Анна-Мария");
    r.group = QStringLiteral("9Б");
    r.variant = 7;
    r.rows = {
        {QStringLiteral("1,0"), QStringLiteral("1"), QStringLiteral("2,76"),
         QStringLiteral("552,0")},
        {QStringLiteral("1,0"), QStringLiteral("2"), QStringLiteral("5,52"),
         QStringLiteral("551.9")},
        {QString(), QString(), QString(), QString()},
        {QStringLiteral("2,0"), QStringLiteral("-1"), QStringLiteral("1,38"),
         QStringLiteral("610")},
        {QStringLiteral("1,1"), QStringLiteral("3"), QStringLiteral("семь"), QStringLiteral("1")},
        {QStringLiteral("1,3"), QStringLiteral("1"), QString(), QString()},
    };
    r.answers = {QStringLiteral("551,3"), QStringLiteral("4,5")};
    r.conclusion = QStringLiteral("Длина волны света около 551 нм.");
    r.tries = 3;
    r.verdict = QStringLiteral("Истинное значение вне вашего интервала.");
    r.right = false;
    return r;
}

const QDateTime kMade(QDate(2026, 12, 18), QTime(9, 35), Qt::UTC);

class SpectrolabReport : public ::testing::Test {
protected:
    void SetUp() override {
        form = OpenStand<TForm1>();
        form->EnterLesson(record.code, record.variant);
        QCoreApplication::processEvents();
        scene = form->SceneRaster();
        ASSERT_FALSE(scene.isNull());
        hidden = LessonWavelength(record.code, record.variant);
    }

    lesson::LessonRecord record = Fixture();
    std::unique_ptr<TForm1> form;
    QImage scene;
    int hidden = 0;
};

TEST_F(SpectrolabReport, EveryFieldOfTheRecordIsReadBackAndTheHiddenValueIsNot) {
    const LessonStand stand = Lesson();
    const LessonReport report = MakeLessonReport(
        stand, QStringLiteral("Измерение длины световой волны"), record, scene, kMade);
    const LabDocument document = ReportDocument(report);
    const PdfFile pdf(document.Pdf(QStringLiteral("Отчёт")));
    const QString text = pdf.Text();
    const QString flat = Squeezed(text);
    const QString layout = pdf.Text({QStringLiteral("-layout")});

    for (const QString& expected :
         {QStringLiteral("Измерение длины световой волны"),
          QStringLiteral("Отчёт о лабораторной работе"),
          QStringLiteral("Ученик: Петрова Анна-Мария"), QStringLiteral("Класс: 9Б"),
          QStringLiteral("Дата и время: 18.12.2026 09:35"), QStringLiteral("Код урока: ABC12"),
          QStringLiteral("Вариант: 7"), QStringLiteral("λ = 551,3 ± 4,5 нм"),
          QStringLiteral("Неверно ! Истинное значение вне вашего интервала."),
          QStringLiteral("Проверок: 3"), QStringLiteral("Вывод: Длина волны света около 551 нм.")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                             << text.toStdString();
    // The sentences that wrap, read without their line breaks.
    QStringList wrapped{stand.goal, stand.equipment, stand.formula};
    wrapped << stand.instrumentErrors;
    for (const QString& sentence : wrapped)
        EXPECT_TRUE(flat.contains(Squeezed(sentence))) << sentence.toStdString();

    // Each row with anything typed, in its place in the table, every cell as typed and its check
    // as the page gives it; the blank row is left out and said to be.
    for (int i = 0; i < record.rows.size(); ++i) {
        const QStringList& row = record.rows[i];
        const lesson::TrialCheck check = stand.checkTrial(row);
        SCOPED_TRACE(row.join(QLatin1Char('|')).toStdString());
        if (check.state == lesson::TrialCheck::State::Blank) continue;
        QStringList parts{QString::number(i + 1)};
        for (const QString& cell : row)
            if (!cell.isEmpty()) parts << QRegularExpression::escape(cell);
        const QString shown = check.state == lesson::TrialCheck::State::Right
                                  ? QStringLiteral("расчёт верен")
                                  : check.message;
        parts << QRegularExpression::escape(shown.section(QLatin1Char(' '), 0, 1));
        const QRegularExpression line(QStringLiteral("(^|\\n)\\s*") +
                                      parts.join(QStringLiteral("\\s+")));
        EXPECT_TRUE(line.match(layout).hasMatch()) << line.pattern().toStdString() << "\n"
                                                   << layout.toStdString();
        EXPECT_TRUE(flat.contains(Squeezed(shown))) << shown.toStdString();
    }
    EXPECT_FALSE(QRegularExpression(QStringLiteral("(^|\\n)\\s*3\\s")).match(layout).hasMatch())
        << "the blank row 3 is in the table";
    EXPECT_TRUE(text.contains(QStringLiteral("Пустые строки таблицы не показаны (1)")));

    // The wavelength of the variant appears nowhere (as a number of its own).
    EXPECT_TRUE(lesson_test::TextsWithNumber(text.split(QLatin1Char('\n')), QString::number(hidden))
                    .isEmpty())
        << "the hidden " << hidden << " nm is in the report";
    EXPECT_LE(document.PageCount(), 2);
    EXPECT_EQ(pdf.PageCount(), document.PageCount());
}

// The picture is the stand's scene raster: stored losslessly, and poppler's rasteriser at
// 144 dpi gives it back pixel for pixel on the first page.
TEST_F(SpectrolabReport, TheSceneIsTheStandsRasterPixelForPixel) {
    const LessonReport report = MakeLessonReport(
        Lesson(), QStringLiteral("Измерение длины световой волны"), record, scene, kMade);
    const PdfFile pdf(ReportDocument(report).Pdf(QStringLiteral("Отчёт")));
    const QList<QImage> images = pdf.Images();
    ASSERT_EQ(images.size(), 1);
    EXPECT_TRUE(images[0] == scene.convertToFormat(QImage::Format_RGB32));
    EXPECT_NE(pdf_test::FindPicture(pdf.PageImage(1, 144), scene), QPoint(-1, -1))
        << "the scene is not on page 1 pixel for pixel at 144 dpi";
}

TEST_F(SpectrolabReport, BeforeTheFirstCheckTheReportSaysSo) {
    record.tries = 0;
    record.verdict.clear();
    const PdfFile pdf(
        ReportDocument(MakeLessonReport(Lesson(), QStringLiteral("Стенд"), record, scene, kMade))
            .Pdf(QStringLiteral("Отчёт")));
    const QString text = pdf.Text();
    EXPECT_TRUE(text.contains(QStringLiteral("Ответ ещё не проверялся.")));
    EXPECT_FALSE(text.contains(QStringLiteral("Неверно")));
    EXPECT_FALSE(text.contains(QStringLiteral("Проверок")));
}

// The teacher's key as the program writes it: every variant's line with its wavelength.
TEST(SpectrolabKeyPdf, TheProgramWritesEveryVariantsLine) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ключ.pdf"));
    const PdfFile pdf(pdf_test::WrittenBy(
        QStringLiteral(LAB_SPECTROLAB_PROGRAM),
        {QStringLiteral("--key"), QStringLiteral("9б-опт"), QStringLiteral("--pdf"), file}, file));
    const QString layout = pdf.Text({QStringLiteral("-layout")});
    const QString code = *lesson::NormalizeCode(QStringLiteral("9б-опт"));
    EXPECT_TRUE(layout.contains(QStringLiteral("Ключ урока ") + code)) << layout.toStdString();
    for (int v = lesson::kFirstVariant; v <= lesson::kLastVariant; ++v) {
        const QRegularExpression line(
            QStringLiteral("(^|\\n)\\s*%1\\s+λ = %2 нм").arg(v).arg(LessonWavelength(code, v)));
        EXPECT_TRUE(line.match(layout).hasMatch()) << "variant " << v << "\n"
                                                   << layout.toStdString();
    }
    for (const QString& font : pdf.Fonts())
        EXPECT_TRUE(font.startsWith(QStringLiteral("LiberationSans")));

    // --pdf without --key, or without a file, is refused in Russian and writes nothing.
    for (const QStringList& args :
         {QStringList{QStringLiteral("--pdf"), file + QStringLiteral("2")},
          QStringList{QStringLiteral("--key"), QStringLiteral("ABC"), QStringLiteral("--pdf")}}) {
        QProcess refused;
        refused.start(QStringLiteral(LAB_SPECTROLAB_PROGRAM), args);
        ASSERT_TRUE(refused.waitForFinished(60000));
        EXPECT_EQ(refused.exitCode(), 2);
        EXPECT_TRUE(
            QString::fromUtf8(refused.readAllStandardError()).contains(QStringLiteral("--pdf")));
    }
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("2")));
}

}  // namespace
}  // namespace spectrolab
