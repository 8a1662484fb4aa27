/*
 * Converts the forms' colours and fonts to Qt's, applies text colours, stacks siblings and cuts a
 * picture's transparent colour out. Nothing here keeps state; each call works only on its
 * arguments.
 */
#include "shell/controls/control.h"

#include <QPalette>

#include "shell/raster/canvas.h"

QColor ToQColor(TColor c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

QFont MakeFont(const QString& name, int pixelHeight, bool bold, bool italic) {
    QFont f(name);
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    f.setItalic(italic);
    // Vertical-only hinting keeps the font's design advances whatever the platform's default
    // (slight on Linux, full on Windows): captions measure the same and labels size the same.
    f.setHintingPreference(QFont::PreferVerticalHinting);
    return f;
}

void SetTextColor(QWidget* w, TColor c) {
    QPalette pal = w->palette();
    const QColor q = ToQColor(c);
    // The Disabled group is left alone, so a disabled widget keeps its greyed text.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::WindowText, q);
        pal.setColor(group, QPalette::Text, q);
        pal.setColor(group, QPalette::ButtonText, q);
    }
    w->setPalette(pal);
}

void StackInOrder(std::initializer_list<QWidget*> order) {
    for (QWidget* w : order) w->raise();
}

QImage WithTransparency(const QImage& pixels, TColor key) {
    QImage out = pixels.convertToFormat(QImage::Format_ARGB32);
    const QRgb k = PixelFromColor(key);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        // Alpha is forced to opaque for the comparison only, so 0x80FF00FF matches a key pixel of
        // 0xFFFF00FF; pixels that don't match keep their own alpha.
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] | 0xFF000000u) == k) line[x] = 0;
    }
    return out;
}
