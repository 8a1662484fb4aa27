// The printed document as a PDF reader sees it (poppler-utils): real text in the embedded
// Liberation Sans faces only, the letters and signs of the stands' texts read back as written,
// nothing cut or run off a page however long a word or a table, and a picture drawn pixel for
// pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "pdf_support.h"
#include "shell/raster/document.h"

namespace {

using pdf_test::PdfFile;

constexpr double kLeft = LabDocument::kMarginLeft;
constexpr double kTop = LabDocument::kMarginTop;
constexpr double kRight = LabDocument::kPageWidth - LabDocument::kMarginRight;
constexpr double kBottom = LabDocument::kPageHeight - LabDocument::kMarginBottom;

QString Squeezed(const QString& text) {
    return QString(text).remove(QRegularExpression(QStringLiteral("\\s+")));
}

// A picture whose every pixel differs from its neighbours, so that any shift, smoothing or
// lossy compression shows.
QImage Pattern(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(
                x, y, qRgb((x * 37 + y * 11) & 255, (x * 5 + y * 71) & 255, (x ^ y) * 13 & 255));
    return image;
}

TEST(LabDocument, TextIsRealTextInTheEmbeddedLiberationFacesOnly) {
    LabDocument d;
    d.AddTitle(QStringLiteral("Измерение длины световой волны"));
    d.AddField(QStringLiteral("Формула"), QStringLiteral("λ = y·d / (k·F), Δλᵢ = λᵢ·Δy / yᵢ"));
    d.AddParagraph(QStringLiteral("d = 1,0·10⁻⁵ м; ΔF = F²·(Δd/d² + Δf/f²); λ = 550 ± 5 нм"));
    d.AddParagraph(QStringLiteral("Ёлка, щука, ЪЫЬ, «кавычки» — тире"));
    const PdfFile pdf(d.Pdf(QStringLiteral("Проба")));

    const QStringList fonts = pdf.Fonts();
    ASSERT_FALSE(fonts.isEmpty()) << "no font in the document: the text was drawn as paths";
    for (const QString& line : fonts) {
        SCOPED_TRACE(line.toStdString());
        EXPECT_TRUE(line.startsWith(QStringLiteral("LiberationSans")));
        // emb yes, and a map back to Unicode (uni yes), so the text can be searched and copied.
        const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 7);
        EXPECT_EQ(columns[columns.size() - 5], QStringLiteral("yes")) << "not embedded";
        EXPECT_EQ(columns[columns.size() - 3], QStringLiteral("yes")) << "no Unicode map";
    }
    EXPECT_EQ(fonts.filter(QStringLiteral("LiberationSans-Bold")).size(), 1);

    // What the face has a glyph for reads back as typed; the superscript minus, which it
    // lacks, is drawn as a raised smaller minus sign and read back as that sign.
    const QString text = pdf.Text();
    for (const char* expected :
         {"Измерение длины световой волны", "Формула:", "λ = y·d / (k·F), Δλᵢ = λᵢ·Δy / yᵢ",
          "ΔF = F²·(Δd/d² + Δf/f²)", "λ = 550 ± 5 нм", "Ёлка, щука, ЪЫЬ, «кавычки» — тире"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    EXPECT_TRUE(Squeezed(text).contains(QStringLiteral("d=1,0·10−⁵м"))) << text.toStdString();
    EXPECT_EQ(pdf.PageCount(), 1);
    EXPECT_EQ(pdf.PageCount(), d.PageCount());
}

TEST(LabDocument, ScriptCharactersTheFaceLacksAreRaisedOrLowered) {
    EXPECT_EQ(ScriptForm(QChar(0x207B)).plain, QChar(0x2212));  // ⁻ as −
    EXPECT_EQ(ScriptForm(QChar(0x207B)).shift, 1);
    EXPECT_EQ(ScriptForm(QChar(0x2099)).plain, QLatin1Char('n'));  // ₙ
    EXPECT_EQ(ScriptForm(QChar(0x2099)).shift, -1);
    EXPECT_EQ(ScriptForm(QLatin1Char('5')).shift, 0);

    // The raised minus lies above the baseline of the 10 before it, smaller; the lowered n
    // below the F's.
    LabDocument d;
    d.AddParagraph(QStringLiteral("10⁻ Fₙ"));
    const QList<PdfFile::Word> words = PdfFile(d.Pdf(QStringLiteral("−"))).Words();
    QStringList texts;
    for (const auto& w : words) texts << w.text;
    ASSERT_EQ(texts, (QStringList{QStringLiteral("10"), QStringLiteral("−"), QStringLiteral("F"),
                                  QStringLiteral("n")}));
    EXPECT_LT(words[1].yMax, words[0].yMax);
    EXPECT_LT(words[1].yMax - words[1].yMin, words[0].yMax - words[0].yMin);
    EXPECT_GT(words[3].yMax, words[2].yMax);
    EXPECT_LT(words[3].yMax - words[3].yMin, words[2].yMax - words[2].yMin);
}

// A word longer than a line, a paragraph of many lines and a table of many rows with cells that
// wrap: every character read back in order, every word inside the margins, no two over each
// other, the table's header at the top of every page it runs onto.
TEST(LabDocument, NothingIsCutOrRunsOffAPage) {
    const QString longWord = QString(QStringLiteral("Длинноесловобезпробелов")).repeated(12);
    QString paragraph;
    for (int i = 0; i < 80; ++i) paragraph += QStringLiteral("слово%1 ").arg(i);
    QList<QStringList> rows;
    for (int r = 1; r <= 70; ++r)
        rows << QStringList{QString::number(r), QStringLiteral("%1,%2").arg(r).arg(r * 7),
                            r % 10 == 0 ? QStringLiteral("очень длинная ячейка, что занимает "
                                                         "несколько строк в своём столбце %1")
                                              .arg(r)
                                        : QStringLiteral("ячейка%1").arg(r)};
    LabDocument d;
    d.AddTitle(longWord);
    d.AddParagraph(longWord + QStringLiteral(" ") + paragraph);
    d.AddTable({1, 2, 4},
               {QStringLiteral("№"), QStringLiteral("Число"), QStringLiteral("Заголовок")}, rows);
    d.AddParagraph(QStringLiteral("Конец."));
    const PdfFile pdf(d.Pdf(QStringLiteral("Длинный")));

    QList<PdfFile::Page> pages;
    const QList<PdfFile::Word> words = pdf.Words(&pages);
    ASSERT_EQ(pages.size(), d.PageCount());
    ASSERT_GE(pages.size(), 3);
    pdf_test::ExpectLaidOut(words, kLeft, kTop, kRight, kBottom);

    const QString text = Squeezed(pdf.Text());
    EXPECT_TRUE(text.startsWith(longWord + longWord)) << "the long word is not read back whole";
    EXPECT_TRUE(text.contains(Squeezed(paragraph)));
    for (const QStringList& row : rows)
        for (const QString& cell : row)
            EXPECT_TRUE(text.contains(Squeezed(cell))) << cell.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("Конец.")));

    // The header's «Заголовок» once on each page the table reaches (the first holds only text).
    QList<int> headerPages;
    for (const auto& w : words)
        if (w.text == QStringLiteral("Заголовок")) headerPages << w.page;
    QList<int> tablePages;
    for (const auto& w : words)
        if (w.text.startsWith(QStringLiteral("ячейка")) && !tablePages.contains(w.page))
            tablePages << w.page;
    EXPECT_EQ(headerPages, tablePages);
}

// A picture in the column is drawn at half a point a pixel with its corner on the half-point
// grid: poppler at 144 dpi gives back its pixels exactly, and its stored copy is lossless; a
// picture wider than the column is drawn at a whole fraction of that size, exact at 144 dpi
// times the fraction.
TEST(LabDocument, PicturesComeBackPixelForPixel) {
    const QImage small = Pattern(301, 157);
    const QImage wide = Pattern(2100, 90);
    LabDocument d;
    d.AddParagraph(QStringLiteral("Перед картинкой."));
    d.AddPicture(small, QStringLiteral("Картинка в столбец"));
    d.AddPicture(wide, QStringLiteral("Широкая картинка"));
    const PdfFile pdf(d.Pdf(QStringLiteral("Картинки")));

    const QList<QImage> stored = pdf.Images();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_TRUE(stored[0] == small) << "the stored picture is not the raster";
    EXPECT_TRUE(stored[1] == wide);

    const QImage page = pdf.PageImage(1, 144);
    const QPoint at = pdf_test::FindPicture(page, small);
    ASSERT_NE(at, QPoint(-1, -1)) << "the picture is not on the page pixel for pixel at 144 dpi";
    // Centred in the column.
    EXPECT_NEAR(at.x() + small.width() / 2.0, (kLeft + LabDocument::kColumnWidth / 2) * 2, 1.0);

    // 2100 pixels at half a point are 1050 points: a third of that fits the column.
    const QImage fine = pdf.PageImage(1, 144 * 3);
    EXPECT_NE(pdf_test::FindPicture(fine, wide), QPoint(-1, -1))
        << "the wide picture is not drawn at a third of its size, pixel for pixel";
}

// The same page drawn onto a raster (a printer's page) has its text and pictures where the PDF
// has them.
TEST(LabDocument, APageRasterisedHasThePicture) {
    const QImage small = Pattern(64, 32);
    LabDocument d;
    d.AddParagraph(QStringLiteral("Строка текста"));
    d.AddPicture(small, QString());
    const QImage page = d.PageImage(0, 144);
    EXPECT_EQ(page.size(), QSize(1191, 1684));
    EXPECT_NE(pdf_test::FindPicture(page, small), QPoint(-1, -1));
}

}  // namespace
