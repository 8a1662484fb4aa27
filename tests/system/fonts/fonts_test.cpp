// The fonts the stands draw with: every font the forms declare resolves to the pinned family,
// in the asked style, and holds every character the pages show, so nothing falls back to
// whatever other fonts the machine has.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRawFont>

#include "shell/frame/fonts.h"
#include "shell/frame/fonts_unix.h"
#include "test_support.h"

#include "focuslab/mainUnit.h"
#include "spectrolab/mainUnit.h"

namespace {

// Every text a control of the window shows, with the font it is drawn in.
QList<QPair<QString, QFont>> TextsOf(QWidget& form) {
    QList<QPair<QString, QFont>> out{{form.windowTitle(), form.font()}};
    for (QWidget* w : form.findChildren<QWidget*>()) {
        QString text;
        if (auto* l = qobject_cast<QLabel*>(w))
            text = l->text();
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            text = e->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            text = b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            text = g->title();
        if (!text.trimmed().isEmpty()) out.append({text, w->font()});
    }
    return out;
}

void ExpectPinned(QWidget& form) {
    const auto texts = TextsOf(form);
    ASSERT_GT(texts.size(), 5);
    for (const auto& [text, font] : texts) {
        SCOPED_TRACE(text.toStdString());
        const QFontInfo info(font);
        EXPECT_EQ(info.family(), kPinnedFamily);
        EXPECT_EQ(info.bold(), font.bold());
        EXPECT_EQ(info.italic(), font.italic());
        // The font file itself has the style (no synthetic slant or emboldening).
        const QRawFont raw = QRawFont::fromFont(font);
        EXPECT_EQ(raw.familyName(), kPinnedFamily);
        EXPECT_EQ(raw.style() != QFont::StyleNormal, font.italic());
        EXPECT_EQ(raw.weight() >= QFont::Bold, font.bold());
        for (const QChar ch : text) {
            if (ch.isSpace()) continue;
            EXPECT_TRUE(raw.supportsCharacter(ch))
                << "U+" << std::hex << static_cast<unsigned>(ch.unicode());
        }
    }
}

TEST(PinnedFonts, GratingStandDrawsEveryTextInItsDeclaredFont) {
    ErrorBoxRecorder rec;
    spectrolab::TForm1 form;
    ExpectPinned(form);
    // The scene's own labels.
    const TFont& scene = form.Img_osn->Canvas()->Font;
    EXPECT_EQ(QFontInfo(MakeFont(scene.Name, 12, scene.Bold, scene.Italic)).family(),
              kPinnedFamily);
}

TEST(PinnedFonts, LensStandDrawsEveryTextInItsDeclaredFont) {
    ErrorBoxRecorder rec;
    focuslab::TForm1 form;
    ExpectPinned(form);
}

TEST(PinnedFonts, OtherFamiliesFindNothingElse) {
    // A family the forms never ask for still resolves to the pinned one: the machine's other
    // fonts are out of reach.
    for (const char* family : {"DejaVu Sans", "Sans Serif", "serif", "Noto Sans", "Times"}) {
        SCOPED_TRACE(family);
        EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(family), 12)).family(), kPinnedFamily);
    }
}

}  // namespace

// The quick look in the package's own folder finds exactly the files the machine's fontconfig
// set-up lists for the family, so skipping that set-up at start-up changes no font.
TEST(PinnedFonts, PackagedFilesAreTheOnesFontconfigLists) {
    QByteArrayList packaged = pinned_fonts::PackagedLiberationSans();
    QByteArrayList listed = pinned_fonts::LiberationSansFromSystemConfig();
    ASSERT_EQ(packaged.size(), 4);
    std::sort(packaged.begin(), packaged.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(packaged, listed);
}
