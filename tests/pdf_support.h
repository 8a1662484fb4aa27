#pragma once
// A PDF document as a reader sees it: its text, each word's box, its fonts and its pages'
// pixels, read by poppler's own programs (poppler-utils) run as real processes.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstring>

namespace pdf_test {

// The output of `program args`, or a failure naming what is missing or what went wrong.
inline QByteArray Run(const QString& program, const QStringList& args) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        ADD_FAILURE() << program.toStdString()
                      << " is not installed: the PDF tests read documents back with "
                         "poppler-utils (apt-get install poppler-utils, or ./lab test)";
        return {};
    }
    QProcess p;
    p.start(path, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << args.join(' ').toStdString()
                      << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

// The file a program writes when started with `args`, read once it has ended; empty, with a
// failure naming the program's error, when it ends otherwise than with exit code 0.
inline QByteArray WrittenBy(const QString& program, const QStringList& args, const QString& file) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << args.join(' ').toStdString()
                      << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString() << " was not written";
    return f.readAll();
}

// A document written to a file of a folder that goes with it.
class PdfFile {
public:
    explicit PdfFile(const QByteArray& bytes) {
        EXPECT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("document.pdf"));
        QFile f(path_);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(bytes), bytes.size());
        EXPECT_FALSE(bytes.isEmpty()) << "no PDF was made";
    }
    QString Path() const { return path_; }
    QString Folder() const { return dir_.path(); }

    // pdftotext: the text in reading order (or with -layout, as laid out).
    QString Text(const QStringList& options = {}) const {
        return QString::fromUtf8(
            Run(QStringLiteral("pdftotext"), options + QStringList{path_, QStringLiteral("-")}));
    }

    struct Word {
        int page = 0;
        QString text;
        double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    };
    struct Page {
        double width = 0, height = 0;
    };
    // pdftotext -bbox: every word with its box in points from the page's top left corner.
    QList<Word> Words(QList<Page>* pages = nullptr) const {
        QXmlStreamReader xml(Run(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-bbox"), path_, QStringLiteral("-")}));
        QList<Word> words;
        int page = -1;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            const auto a = xml.attributes();
            if (xml.name() == QLatin1String("page")) {
                ++page;
                if (pages)
                    pages->append({a.value(QLatin1String("width")).toDouble(),
                                   a.value(QLatin1String("height")).toDouble()});
            } else if (xml.name() == QLatin1String("word")) {
                Word w;
                w.page = page;
                w.xMin = a.value(QLatin1String("xMin")).toDouble();
                w.yMin = a.value(QLatin1String("yMin")).toDouble();
                w.xMax = a.value(QLatin1String("xMax")).toDouble();
                w.yMax = a.value(QLatin1String("yMax")).toDouble();
                w.text = xml.readElementText();
                words.append(w);
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        return words;
    }

    // pdffonts: each font's line (name, type, encoding, embedded, subset, unicode map).
    QStringList Fonts() const {
        const QStringList lines = QString::fromUtf8(Run(QStringLiteral("pdffonts"), {path_}))
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return lines.mid(2);  // the heading and its rule
    }

    int PageCount() const {
        const QRegularExpression re(QStringLiteral("^Pages:\\s+(\\d+)"),
                                    QRegularExpression::MultilineOption);
        return re.match(QString::fromUtf8(Run(QStringLiteral("pdfinfo"), {path_})))
            .captured(1)
            .toInt();
    }

    // pdftoppm: page `page` (from 1) at `dpi`, as poppler rasterises it.
    QImage PageImage(int page, int dpi) const {
        const QString base = dir_.filePath(QStringLiteral("page%1-%2").arg(page).arg(dpi));
        Run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
             QString::number(page), QStringLiteral("-l"), QString::number(page),
             QStringLiteral("-png"), QStringLiteral("-singlefile"), path_, base});
        return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    }

    // pdfimages: every picture of the document as it is stored, in order.
    QList<QImage> Images() const {
        const QString base = dir_.filePath(QStringLiteral("image"));
        Run(QStringLiteral("pdfimages"), {QStringLiteral("-png"), path_, base});
        QList<QImage> images;
        for (int i = 0;; ++i) {
            const QString file =
                QStringLiteral("%1-%2.png").arg(base).arg(i, 3, 10, QLatin1Char('0'));
            if (!QFile::exists(file)) break;
            images.append(QImage(file).convertToFormat(QImage::Format_RGB32));
        }
        return images;
    }

private:
    QTemporaryDir dir_;
    QString path_;
};

// Where `picture` lies in `page`, pixel for pixel, searched from the top left corner (its first
// row's place is found, then the whole picture compared there); (-1, -1) when nowhere.
inline QPoint FindPicture(const QImage& page, const QImage& picture) {
    const QImage p = picture.convertToFormat(QImage::Format_RGB32);
    const QImage g = page.convertToFormat(QImage::Format_RGB32);
    const int w = p.width(), h = p.height();
    const auto rowAt = [&](int x, int y, int row) {
        return std::memcmp(reinterpret_cast<const QRgb*>(g.constScanLine(y + row)) + x,
                           p.constScanLine(row), static_cast<size_t>(w) * 4) == 0;
    };
    for (int y = 0; y + h <= g.height(); ++y)
        for (int x = 0; x + w <= g.width(); ++x) {
            if (!rowAt(x, y, 0)) continue;
            bool all = true;
            for (int row = 1; row < h && all; ++row) all = rowAt(x, y, row);
            if (all) return {x, y};
        }
    return {-1, -1};
}

// The words of `text` (split at white space) in the order they come.
inline QStringList TextWords(const QString& text) {
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

}  // namespace pdf_test

namespace pdf_test {

// Every word of the document inside the page's margins and no two words' boxes over each
// other: nothing cut, nothing overflowing, no line drawn over another.
inline void ExpectLaidOut(const QList<PdfFile::Word>& words, double left, double top, double right,
                          double bottom) {
    constexpr double kSlack = 0.05;  // points: poppler's boxes are rounded
    for (const PdfFile::Word& w : words) {
        EXPECT_TRUE(w.xMin >= left - kSlack && w.xMax <= right + kSlack && w.yMin >= top - kSlack &&
                    w.yMax <= bottom + kSlack)
            << "«" << w.text.toStdString() << "» on page " << w.page + 1 << " at " << w.xMin << ","
            << w.yMin << "–" << w.xMax << "," << w.yMax << " lies outside the margins";
    }
    for (int i = 0; i < words.size(); ++i)
        for (int j = i + 1; j < words.size(); ++j) {
            const PdfFile::Word& a = words[i];
            const PdfFile::Word& b = words[j];
            if (a.page != b.page) continue;
            const double w = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
            const double h = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
            EXPECT_FALSE(w > kSlack && h > kSlack)
                << "«" << a.text.toStdString() << "» and «" << b.text.toStdString()
                << "» lie over each other on page " << a.page + 1 << " (" << a.xMin << "," << a.yMin
                << " and " << b.xMin << "," << b.yMin << ")";
        }
}

}  // namespace pdf_test
