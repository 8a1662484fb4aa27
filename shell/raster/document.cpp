#include "shell/raster/document.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <variant>

namespace {

// Text is set at this many font pixels a point and drawn under a matching scale: a face's
// advances are worked out at a large size, where no engine's rounding to its own units moves a
// word by a visible amount, and the sizes in points need not be whole numbers.
constexpr double kUnits = 16;

// The heights of a line and the place of its baseline, as shares of the type size. Liberation
// Sans reaches 0.905 of its size above the baseline and 0.212 below; the raised and lowered
// script characters stay inside the line too.
constexpr double kLineHeight = 1.3;
constexpr double kBaseline = 1.0;
constexpr double kScriptSize = 0.7;
constexpr double kRaise = 0.35;
constexpr double kLower = 0.15;

constexpr double kTitleSize = 17;
constexpr double kHeadingSize = 12.5;
constexpr double kBodySize = 10.5;
constexpr double kTableSize = 9.5;
constexpr double kCaptionSize = 9;
constexpr double kCellPadX = 3;
constexpr double kCellPadY = 2;
constexpr double kRule = 0.5;             // the width of a table's lines
constexpr double kPictureInset = 0.0005;  // points, see DrawPage

constexpr double kTop = LabDocument::kMarginTop;
constexpr double kBottom = LabDocument::kPageHeight - LabDocument::kMarginBottom;
constexpr double kLeft = LabDocument::kMarginLeft;
constexpr double kWidth = LabDocument::kColumnWidth;

QFont Face(double size, bool bold) {
    QFont f(DocumentFontFamily());
    f.setPixelSize(static_cast<int>(std::lround(size * kUnits)));
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    f.setItalic(false);
    // Advances are the face's own, the same on every platform's rasteriser; no other font is
    // asked for a missing glyph (those are drawn as script characters, see ScriptForm); no
    // kerning, so that a line's width is the sum of its words' and spaces' widths.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    f.setKerning(false);
    return f;
}

// A run of text in one face, split into its plain parts and its script characters.
struct Piece {
    QString text;
    int shift = 0;
};

// Whether the face has its own glyph for `c`.
bool FaceHas(QChar c, bool bold) {
    static QHash<QPair<ushort, bool>, bool> known;
    const QPair<ushort, bool> key(c.unicode(), bold);
    if (auto it = known.constFind(key); it != known.constEnd()) return *it;
    const bool has = QFontMetricsF(Face(kBodySize, bold)).inFont(c);
    known.insert(key, has);
    return has;
}

QList<Piece> ScriptPieces(const QString& text, bool bold) {
    QList<Piece> pieces;
    for (QChar c : text) {
        const ScriptGlyph s = FaceHas(c, bold) ? ScriptGlyph{} : ScriptForm(c);
        const QChar drawn = s.shift ? s.plain : c;
        if (pieces.isEmpty() || pieces.back().shift != s.shift) pieces.append({QString(), s.shift});
        pieces.back().text += drawn;
    }
    return pieces;
}

double PieceSize(double size, int shift) {
    return shift ? size * kScriptSize : size;
}

// Widths of the same text in the same face come back from a cache: the layout asks for every
// word many times.
double TextWidth(const QString& text, double size, bool bold) {
    static QHash<QString, double> cache;
    const QString key = QStringLiteral("%1|%2|%3").arg(size).arg(bold).arg(text);
    if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;
    double width = 0;
    for (const Piece& p : ScriptPieces(text, bold))
        width +=
            QFontMetricsF(Face(PieceSize(size, p.shift), bold)).horizontalAdvance(p.text) / kUnits;
    cache.insert(key, width);
    return width;
}

struct Word {
    QList<LabDocument::Span> parts;
    bool breakBefore = false;  // a '\n' before the word
};

QList<Word> Words(const QList<LabDocument::Span>& spans) {
    QList<Word> words;
    bool open = false;  // the last word may still grow
    bool pendingBreak = false;
    for (const LabDocument::Span& span : spans) {
        for (QChar c : span.text) {
            if (c == QLatin1Char('\n')) {
                open = false;
                pendingBreak = true;
                continue;
            }
            if (c.isSpace()) {
                open = false;
                continue;
            }
            if (!open) {
                words.append({{}, pendingBreak});
                pendingBreak = false;
                open = true;
            }
            QList<LabDocument::Span>& parts = words.back().parts;
            if (parts.isEmpty() || parts.back().bold != span.bold) parts.append({{}, span.bold});
            parts.back().text += c;
        }
    }
    return words;
}

double WordWidth(const QList<LabDocument::Span>& parts, double size) {
    double w = 0;
    for (const LabDocument::Span& p : parts) w += TextWidth(p.text, size, p.bold);
    return w;
}

// A laid out line: its pieces in faces, from its left edge, and its width.
struct Line {
    QList<LabDocument::Span> parts;
    double width = 0;
};

void Append(Line& line, const LabDocument::Span& part, double size) {
    if (part.text.isEmpty()) return;
    if (!line.parts.isEmpty() && line.parts.back().bold == part.bold)
        line.parts.back().text += part.text;
    else
        line.parts.append(part);
    line.width += TextWidth(part.text, size, part.bold);
}

// The first characters of `text` whose width stays within `room`: at least one character (a
// surrogate pair whole), so that the break always goes on.
int FittingPrefix(const QString& text, double size, bool bold, double room) {
    int fit = 0;
    for (int n = 1; n <= text.size(); ++n) {
        if (n < text.size() && text[n - 1].isHighSurrogate()) continue;
        if (TextWidth(text.left(n), size, bold) > room) break;
        fit = n;
    }
    if (fit == 0) fit = text.size() > 1 && text[0].isHighSurrogate() ? 2 : 1;
    return std::min(fit, static_cast<int>(text.size()));
}

// Lines of at most `width` points: breaks at spaces, and inside a word only where the word
// alone is wider than a line.
QList<Line> Wrap(const QList<LabDocument::Span>& spans, double size, double width) {
    QList<Line> lines{Line{}};
    for (const Word& word : Words(spans)) {
        Line* line = &lines.back();
        if (word.breakBefore && !line->parts.isEmpty()) line = &lines.emplace_back();
        const double ww = WordWidth(word.parts, size);
        if (!line->parts.isEmpty()) {
            const double space = TextWidth(QStringLiteral(" "), size, word.parts.front().bold);
            if (line->width + space + ww <= width) {
                Append(*line, {QStringLiteral(" "), word.parts.front().bold}, size);
                for (const LabDocument::Span& p : word.parts) Append(*line, p, size);
                continue;
            }
            line = &lines.emplace_back();
        }
        if (ww <= width) {
            for (const LabDocument::Span& p : word.parts) Append(*line, p, size);
            continue;
        }
        for (const LabDocument::Span& part : word.parts) {
            QString rest = part.text;
            while (!rest.isEmpty()) {
                const int n = FittingPrefix(rest, size, part.bold, width - line->width);
                const QString head = rest.left(n);
                if (!line->parts.isEmpty() &&
                    line->width + TextWidth(head, size, part.bold) > width) {
                    line = &lines.emplace_back();
                    continue;
                }
                Append(*line, {head, part.bold}, size);
                rest = rest.mid(n);
                if (!rest.isEmpty()) line = &lines.emplace_back();
            }
        }
    }
    return lines;
}

}  // namespace

// What a page draws, in points.
struct TextItem {
    double x = 0;
    double baseline = 0;
    QString text;
    double size = 0;
    bool bold = false;
};
struct BoxItem {
    QRectF rect;
    QColor fill;  // invalid: no fill
    bool frame = false;
};
struct PictureItem {
    QRectF rect;
    QImage image;
};

struct LabDocument::Page {
    std::vector<std::variant<TextItem, BoxItem, PictureItem>> items;
};

struct LabDocument::Block {
    enum class Kind { Title, Heading, Paragraph, Table, Picture, Space };
    Kind kind = Kind::Paragraph;
    QList<Span> spans;
    QList<double> widths;
    QStringList header;
    QList<QStringList> rows;
    QImage image;
    double space = 0;
};

namespace {

class Layout {
public:
    std::vector<LabDocument::Page> pages{LabDocument::Page{}};
    double y = kTop;

    void NewPage() {
        pages.emplace_back();
        y = kTop;
    }
    bool OnFreshPage() const { return y <= kTop; }

    // Lines of one size, each kept whole on a page; `centred` centres each in the column.
    void Lines(const QList<Line>& lines, double size, bool centred) {
        const double h = size * kLineHeight;
        for (const Line& line : lines) {
            if (y + h > kBottom && !OnFreshPage()) NewPage();
            double x = kLeft + (centred ? (kWidth - line.width) / 2 : 0);
            Emit(line, x, y + size * kBaseline, size);
            y += h;
        }
    }

    void Emit(const Line& line, double x, double baseline, double size) {
        for (const LabDocument::Span& part : line.parts) {
            pages.back().items.push_back(TextItem{x, baseline, part.text, size, part.bold});
            x += TextWidth(part.text, size, part.bold);
        }
    }

    void Table(const LabDocument::Block& b) {
        double total = 0;
        for (double w : b.widths) total += w;
        // The outer lines lie inside the column, whole.
        const double left = kLeft + kRule / 2;
        const double width = kWidth - kRule;
        QList<double> edges{left};
        for (double w : b.widths) edges.append(edges.back() + width * w / total);
        const int columns = static_cast<int>(b.widths.size());
        const double lh = kTableSize * kLineHeight;

        auto wrapRow = [&](const QStringList& cells, bool bold) {
            QList<QList<Line>> wrapped;
            for (int c = 0; c < columns; ++c)
                wrapped.append(Wrap({{cells.value(c), bold}}, kTableSize,
                                    edges[c + 1] - edges[c] - 2 * kCellPadX));
            return wrapped;
        };
        auto lineCount = [](const QList<QList<Line>>& cells) {
            qsizetype n = 1;
            for (const QList<Line>& c : cells) n = std::max(n, c.size());
            return static_cast<int>(n);
        };
        // Lines [from, to) of a row's cells, as one band of the table at y.
        auto band = [&](const QList<QList<Line>>& cells, int from, int to, bool header) {
            const double h = (to - from) * lh + 2 * kCellPadY;
            for (int c = 0; c < columns; ++c) {
                const QRectF cell(edges[c], y, edges[c + 1] - edges[c], h);
                pages.back().items.push_back(
                    BoxItem{cell, header ? QColor(230, 230, 230) : QColor(), true});
                for (int i = from; i < to && i < cells[c].size(); ++i)
                    Emit(cells[c][i], edges[c] + kCellPadX,
                         y + kCellPadY + (i - from) * lh + kTableSize * kBaseline, kTableSize);
            }
            y += h;
        };

        const QList<QList<Line>> header = wrapRow(b.header, true);
        const int headerLines = lineCount(header);
        const double headerH = headerLines * lh + 2 * kCellPadY;
        auto putHeader = [&] { band(header, 0, headerLines, true); };
        const double room = kBottom - kTop;

        bool started = false;
        for (const QStringList& row : b.rows) {
            const QList<QList<Line>> cells = wrapRow(row, false);
            const int n = lineCount(cells);
            const double h = n * lh + 2 * kCellPadY;
            if (!started) {
                // The header goes with the first row (or its first line).
                const double first = std::min(h, lh + 2 * kCellPadY);
                if (y + headerH + first > kBottom && !OnFreshPage()) NewPage();
                putHeader();
                started = true;
            }
            if (y + h > kBottom && headerH + h <= room) {
                NewPage();
                putHeader();
            }
            // A row taller than a page goes on in bands, each page's band as tall as fits.
            for (int from = 0; from < n;) {
                int fit = static_cast<int>(std::floor((kBottom - y - 2 * kCellPadY) / lh));
                if (fit < 1) {
                    NewPage();
                    putHeader();
                    continue;
                }
                const int to = std::min(n, from + fit);
                band(cells, from, to, false);
                from = to;
            }
        }
        if (!started) {
            if (y + headerH > kBottom && !OnFreshPage()) NewPage();
            putHeader();
        }
    }

    void Picture(const LabDocument::Block& b) {
        if (b.image.isNull()) return;
        const QList<Line> caption = Wrap(b.spans, kCaptionSize, kWidth);
        const double captionH = 3 + caption.size() * kCaptionSize * kLineHeight;
        const double room = kBottom - kTop;
        // The largest size, a whole fraction of the picture's own, that fits a page's column.
        int fraction = 1;
        while (b.image.width() * LabDocument::kPicturePixel / fraction > kWidth ||
               b.image.height() * LabDocument::kPicturePixel / fraction + captionH > room)
            ++fraction;
        const double w = b.image.width() * LabDocument::kPicturePixel / fraction;
        const double h = b.image.height() * LabDocument::kPicturePixel / fraction;
        // The corner on whole points (so on the half-point grid), so that each pixel falls on
        // whole device pixels at 144 dots an inch, and on whole pixels at a whole multiple of
        // that for a picture drawn at a fraction of its size.
        y = std::ceil(y);
        if (y + h + captionH > kBottom) NewPage();
        const double x = std::floor(kLeft + (kWidth - w) / 2);
        pages.back().items.push_back(PictureItem{QRectF(x, y, w, h), b.image});
        y += h + 3;
        Lines(caption, kCaptionSize, true);
    }
};

}  // namespace

LabDocument::LabDocument() = default;
LabDocument::~LabDocument() = default;
LabDocument::LabDocument(const LabDocument&) = default;
LabDocument& LabDocument::operator=(const LabDocument&) = default;
LabDocument::LabDocument(LabDocument&&) noexcept = default;
LabDocument& LabDocument::operator=(LabDocument&&) noexcept = default;

void LabDocument::Add(Block block) {
    blocks_.push_back(std::move(block));
    pages_.reset();
}

void LabDocument::AddTitle(const QString& text) {
    Block b;
    b.kind = Block::Kind::Title;
    b.spans = {{text, true}};
    Add(std::move(b));
}

void LabDocument::AddHeading(const QString& text) {
    Block b;
    b.kind = Block::Kind::Heading;
    b.spans = {{text, true}};
    Add(std::move(b));
}

void LabDocument::AddParagraph(const QString& text, bool bold) {
    AddParagraph(QList<Span>{{text, bold}});
}

void LabDocument::AddParagraph(const QList<Span>& spans) {
    Block b;
    b.kind = Block::Kind::Paragraph;
    b.spans = spans;
    Add(std::move(b));
}

void LabDocument::AddField(const QString& label, const QString& value) {
    AddParagraph(QList<Span>{{label + QStringLiteral(": "), true}, {value, false}});
}

void LabDocument::AddTable(const QList<double>& widths, const QStringList& header,
                           const QList<QStringList>& rows) {
    Block b;
    b.kind = Block::Kind::Table;
    for (double w : widths) b.widths.append(w > 0 ? w : 1);
    if (b.widths.isEmpty()) b.widths = {1};
    b.header = header;
    b.rows = rows;
    Add(std::move(b));
}

void LabDocument::AddPicture(const QImage& image, const QString& caption) {
    Block b;
    b.kind = Block::Kind::Picture;
    b.image = image;
    b.spans = {{caption, false}};
    Add(std::move(b));
}

void LabDocument::AddSpace(double points) {
    Block b;
    b.kind = Block::Kind::Space;
    b.space = std::max(0.0, points);
    Add(std::move(b));
}

const std::vector<LabDocument::Page>& LabDocument::Pages() const {
    if (pages_) return *pages_;
    Layout l;
    for (const Block& b : blocks_) {
        switch (b.kind) {
            case Block::Kind::Title:
                l.Lines(Wrap(b.spans, kTitleSize, kWidth), kTitleSize, true);
                l.y += 6;
                break;
            case Block::Kind::Heading: {
                const QList<Line> lines = Wrap(b.spans, kHeadingSize, kWidth);
                if (!l.OnFreshPage()) l.y += 6;
                // Kept with at least two lines of what follows.
                const double need =
                    lines.size() * kHeadingSize * kLineHeight + 2 * kBodySize * kLineHeight;
                if (l.y + need > kBottom && !l.OnFreshPage()) l.NewPage();
                l.Lines(lines, kHeadingSize, false);
                l.y += 2;
                break;
            }
            case Block::Kind::Paragraph:
                l.Lines(Wrap(b.spans, kBodySize, kWidth), kBodySize, false);
                l.y += 2;
                break;
            case Block::Kind::Table:
                l.Table(b);
                l.y += 4;
                break;
            case Block::Kind::Picture:
                l.Picture(b);
                l.y += 4;
                break;
            case Block::Kind::Space:
                l.y += b.space;
                if (l.y > kBottom) l.NewPage();
                break;
        }
    }
    pages_ = std::make_shared<const std::vector<Page>>(std::move(l.pages));
    return *pages_;
}

int LabDocument::PageCount() const {
    return static_cast<int>(Pages().size());
}

namespace {

void DrawText(QPainter& painter, const TextItem& t) {
    double x = t.x;
    for (const Piece& p : ScriptPieces(t.text, t.bold)) {
        const double size = PieceSize(t.size, p.shift);
        const double baseline = t.baseline - (p.shift > 0   ? kRaise * t.size
                                              : p.shift < 0 ? -kLower * t.size
                                                            : 0);
        const QFont font = Face(size, t.bold);
        painter.save();
        painter.scale(1 / kUnits, 1 / kUnits);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(x * kUnits, baseline * kUnits), p.text);
        painter.restore();
        x += QFontMetricsF(font).horizontalAdvance(p.text) / kUnits;
    }
}

}  // namespace

void LabDocument::DrawPage(QPainter& painter, int index) const {
    const std::vector<Page>& pages = Pages();
    if (index < 0 || index >= static_cast<int>(pages.size())) return;
    painter.save();
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const auto& item : pages[static_cast<size_t>(index)].items) {
        if (const auto* t = std::get_if<TextItem>(&item)) {
            DrawText(painter, *t);
        } else if (const auto* b = std::get_if<BoxItem>(&item)) {
            if (b->fill.isValid()) painter.fillRect(b->rect, b->fill);
            if (b->frame) {
                painter.setPen(QPen(Qt::black, kRule));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(b->rect);
            }
        } else if (const auto* p = std::get_if<PictureItem>(&item)) {
            // Poppler's rasteriser (pdftoppm) covers the device pixels from floor(left) up to
            // floor(right) + 1, so a picture whose edges fall exactly on pixel edges (or a
            // rounding error below one) grows by a pixel and is smoothed to that size: each edge
            // lies a hair (a thousandth of a pixel at 144 dpi) inside its pixel edge, and the
            // picture lands pixel for pixel.
            painter.drawImage(
                p->rect.adjusted(kPictureInset, kPictureInset, -kPictureInset, -kPictureInset),
                p->image);
        }
    }
    painter.restore();
}

bool LabDocument::Render(QPagedPaintDevice& device) const {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const int count = PageCount();
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !device.newPage()) return false;
        painter.save();
        painter.scale(device.logicalDpiX() / 72.0, device.logicalDpiY() / 72.0);
        DrawPage(painter, i);
        painter.restore();
    }
    return painter.end();
}

QByteArray LabDocument::Pdf(const QString& title) const {
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("labbenches"));
        // A resolution of one unit a point: the document's positions go into the file as they
        // are, a picture's corner on its half-point grid.
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        if (!Render(writer)) return QByteArray();
    }
    return bytes;
}

QImage LabDocument::PageImage(int index, double dotsPerInch) const {
    const double k = dotsPerInch / 72.0;
    QImage image(static_cast<int>(std::lround(kPageWidth * k)),
                 static_cast<int>(std::lround(kPageHeight * k)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(k, k);
    DrawPage(painter, index);
    return image;
}

QString DocumentFontFamily() {
    static const QString family = [] {
        QString name;
        for (const char* face : {"Regular", "Bold"}) {
            const int id = QFontDatabase::addApplicationFont(
                QStringLiteral(":/fonts/LiberationSans-%1.ttf").arg(QLatin1String(face)));
            if (id < 0) return QString();
            name = QFontDatabase::applicationFontFamilies(id).value(0);
        }
        return name;
    }();
    return family;
}

ScriptGlyph ScriptForm(QChar c) {
    // Superscript ¹ ² ³ and the letters Liberation Sans has are drawn as they are.
    static const QHash<ushort, ScriptGlyph> forms = [] {
        QHash<ushort, ScriptGlyph> f;
        const QString supers = QStringLiteral("⁰ⁱ⁴⁵⁶⁷⁸⁹⁺⁻⁼⁽⁾ⁿ");
        const QString superPlain = QStringLiteral("0i456789+−=()n");
        for (int i = 0; i < supers.size(); ++i) f.insert(supers[i].unicode(), {superPlain[i], 1});
        const QString subs = QStringLiteral("₀₁₂₃₄₅₆₇₈₉₊₋₌₍₎ₐₑₒₓₕₖₗₘₙₚₛₜᵢᵣᵤᵥⱼ");
        const QString subPlain = QStringLiteral("0123456789+−=()aeoxhklmnpstiruvj");
        for (int i = 0; i < subs.size(); ++i) f.insert(subs[i].unicode(), {subPlain[i], -1});
        return f;
    }();
    return forms.value(c.unicode(), ScriptGlyph{});
}
