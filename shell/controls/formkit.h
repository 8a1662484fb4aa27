#pragma once
// The builders both stands' forms use to lay out their pages: labels, images, edit fields,
// frames and group boxes with their place, size, font, flags and picture in one call each.
// Places and sizes are in pixels relative to the parent's client area.
#include <QFont>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>

#include "shell/base/color.h"
#include "shell/controls/controls.h"
#include "shell/raster/picture.h"

namespace formkit {

// A label that sizes itself to its text (the size given is a starting point only) and paints
// only its text.
TLabel* TextLabel(QWidget* parent, int left, int top, int width, int height, const QFont& font,
                  const QString& caption);

// A label with a fixed rectangle whose text wraps at word boundaries; it paints its rectangle
// in the page's background, so it covers whatever lies beneath it on the page.
TLabel* WrappedLabel(QWidget* parent, int left, int top, int width, int height, const QFont& font,
                     const QString& caption);

// How an image shows its picture. Most images hold a picture at its natural size, hence the
// AutoSize default; a box that must keep its own size says `.autoSize = false`.
struct ImageFlags {
    bool autoSize = true;
    bool stretch = false;
    bool transparent = false;
    bool visible = true;
    bool handCursor = false;
};

// An image control with its picture (none: nullptr). The flags are set before the picture so
// that AutoSize and Transparent take effect on it.
TImage* Image(QWidget* parent, int left, int top, int width, int height,
              std::shared_ptr<TGraphic> picture, ImageFlags flags = {});

// A single-line field with a sunken frame, its text left-aligned and vertically centred; its
// height is the one its 16 px font gives (26 px).
TEdit* Edit(QWidget* parent, int left, int top, int width, const QFont& font, const QString& text);

// A rectangle filled white with a border of the given colour.
TShape* Frame(QWidget* parent, int left, int top, int width, int height, TColor border);

TGroupBox* Group(QWidget* parent, int left, int top, int width, int height);

// The names a screen reader speaks for the controls that show no text of their own (buttons and
// labels are read by their captions), and the verdict label, read by its caption: a notice,
// spoken every time a verdict is given.
struct ScreenReaderName {
    QWidget* control;
    const char* name;  // UTF-8
};
void NameForScreenReaders(std::initializer_list<ScreenReaderName> names, TLabel* verdict);

// A text of several lines, separated by CR LF as the labels expect.
QString Lines(const QStringList& lines);

}  // namespace formkit
