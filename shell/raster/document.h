#pragma once
// A printed document of the stands (the pupil's report, the teacher's key): blocks of text,
// tables and pictures laid out onto A4 portrait pages, drawn with QPainter onto a PDF writer,
// a printer or a raster. The same document comes out the same on every platform: its text is
// set in the Liberation Sans faces the program carries, unhinted, with no other font filling
// in, and every position is worked out here in points, never by the device.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPainter;
class QPagedPaintDevice;

class LabDocument {
public:
    // A4 portrait in points.
    static constexpr double kPageWidth = 595.28;
    static constexpr double kPageHeight = 841.89;
    // The text column: nothing is drawn outside these margins (whole points, so that a picture's
    // corner can sit on the half-point grid).
    static constexpr double kMarginLeft = 56;
    static constexpr double kMarginRight = 56;
    static constexpr double kMarginTop = 50;
    static constexpr double kMarginBottom = 50;
    static constexpr double kColumnWidth = kPageWidth - kMarginLeft - kMarginRight;
    // A picture pixel drawn at its own size: 144 pixels an inch, so a rendering at 144 dpi
    // shows it pixel for pixel.
    static constexpr double kPicturePixel = 0.5;

    // One piece of a paragraph's text in one face.
    struct Span {
        QString text;
        bool bold = false;
    };

    LabDocument();
    ~LabDocument();
    LabDocument(const LabDocument&);
    LabDocument& operator=(const LabDocument&);
    LabDocument(LabDocument&&) noexcept;
    LabDocument& operator=(LabDocument&&) noexcept;

    // The document's title, large and bold.
    void AddTitle(const QString& text);
    // A section's heading, bold, kept on the page of what follows it.
    void AddHeading(const QString& text);
    // Text that wraps at spaces (a word longer than the column breaks between letters).
    void AddParagraph(const QString& text, bool bold = false);
    void AddParagraph(const QList<Span>& spans);
    // "label: value" on one wrapping line, the label bold.
    void AddField(const QString& label, const QString& value);
    // A table across the column: `widths` are the columns' shares of the column's width (any
    // positive numbers), `header` the header row, repeated at the top of every page the table
    // runs onto; cells wrap in their column. A row breaks across pages only when it is taller
    // than a page.
    void AddTable(const QList<double>& widths, const QStringList& header,
                  const QList<QStringList>& rows);
    // A picture centred in the column, each pixel kPicturePixel square (or a whole fraction of
    // that where the picture is wider or taller than a page allows), with a caption below it.
    void AddPicture(const QImage& image, const QString& caption);
    // Empty room of `points` before the next block.
    void AddSpace(double points);

    int PageCount() const;
    // Draws page `index` in points on an A4 page (595.28 x 841.89 pt) onto `painter`, whose
    // transform the caller has set; used for printing and for rasterising a page.
    void DrawPage(QPainter& painter, int index) const;
    // Draws every page onto a paged device (QPdfWriter, QPrinter), one device page each.
    bool Render(QPagedPaintDevice& device) const;
    // The whole document as a PDF file's bytes; `title` goes into the PDF's metadata.
    QByteArray Pdf(const QString& title) const;
    // Page `index` as a raster of `dotsPerInch`, white under the drawing.
    QImage PageImage(int index, double dotsPerInch) const;

    struct Block;
    struct Page;

private:
    const std::vector<Page>& Pages() const;
    void Add(Block block);

    std::vector<Block> blocks_;
    // The pages, laid out when first asked for after a change.
    mutable std::shared_ptr<const std::vector<Page>> pages_;
};

// The Liberation Sans faces from the program's own resources, added to the font database the
// first time (the application object must exist): the family name Qt gives them, empty when a
// face could not be loaded.
QString DocumentFontFamily();

// A character the faces have no glyph for, drawn as a smaller plain character raised or lowered
// ('⁵' as a raised '5', 'ᵢ' as a lowered 'i'); a null character for any other.
struct ScriptGlyph {
    QChar plain;
    int shift = 0;  // +1 raised, -1 lowered, 0 not a script character
};
ScriptGlyph ScriptForm(QChar c);
