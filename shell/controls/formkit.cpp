/*
 * Creates page controls as children of the given parent, which owns them, so callers use the
 * returned pointers for further setup and don't delete them. Settings that govern size and look go
 * in before the caption or picture they act on. The other helpers join text lines and give
 * finished controls their accessible names.
 */
#include "shell/controls/formkit.h"

#include "shell/controls/screenreader.h"

namespace formkit {

TLabel* TextLabel(QWidget* parent, int left, int top, int width, int height, const QFont& font,
                  const QString& caption) {
    auto* l = new TLabel(parent);
    l->setFont(font);
    l->SetTransparent(true);
    l->SetBounds(left, top, width, height);
    l->SetCaption(caption);
    return l;
}

TLabel* WrappedLabel(QWidget* parent, int left, int top, int width, int height, const QFont& font,
                     const QString& caption) {
    auto* l = new TLabel(parent);
    l->setFont(font);
    l->SetAutoSize(false);
    l->SetWordWrap(true);
    l->SetTransparent(false);
    l->SetBounds(left, top, width, height);
    l->SetCaption(caption);
    return l;
}

TImage* Image(QWidget* parent, int left, int top, int width, int height,
              std::shared_ptr<TGraphic> picture, ImageFlags flags) {
    auto* img = new TImage(parent);
    img->SetBounds(left, top, width, height);
    img->SetAutoSize(flags.autoSize);
    img->SetStretch(flags.stretch);
    img->SetTransparent(flags.transparent);
    if (flags.handCursor) img->SetHandCursor(true);
    // With autoSize a non-empty picture overrides the size given: a 64x48 picture in a 100x50 box
    // leaves the control 64x48. With nullptr the given bounds stay.
    if (picture) img->SetPicture(std::move(picture));
    // Only hiding is explicit; an image added to a parent already on screen still needs show().
    if (!flags.visible) img->SetVisible(false);
    return img;
}

TEdit* Edit(QWidget* parent, int left, int top, int width, const QFont& font, const QString& text) {
    auto* e = new TEdit(parent);
    e->setFont(font);
    e->setFrame(true);
    e->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    e->SetBounds(left, top, width, 26);
    e->SetText(text);
    return e;
}

TShape* Frame(QWidget* parent, int left, int top, int width, int height, TColor border) {
    auto* s = new TShape(parent);
    s->SetBounds(left, top, width, height);
    s->PenColor = border;
    s->BrushColor = clWhite;
    return s;
}

TGroupBox* Group(QWidget* parent, int left, int top, int width, int height) {
    auto* g = new TGroupBox(parent);
    g->SetBounds(left, top, width, height);
    return g;
}

// Breaks go between lines only, so the last line has none and an empty list gives an empty string.
QString Lines(const QStringList& lines) {
    return lines.join(QStringLiteral("\r\n"));
}

// Call it once the controls exist: every pointer is dereferenced, the verdict included.
void NameForScreenReaders(std::initializer_list<ScreenReaderName> names, TLabel* verdict) {
    for (const ScreenReaderName& n : names) n.control->setAccessibleName(QString::fromUtf8(n.name));
    verdict->setAccessibleDescription(QStringLiteral("Результат проверки"));
    SetAccessibleNotice(verdict);
}

}  // namespace formkit
