#include "shell/controls/textcontrols.h"

#include <QKeyEvent>

#include "shell/controls/application.h"
#include "shell/controls/screenreader.h"

// ---------------------------------------------------------------- TEdit

TEdit::TEdit(QWidget* parent) : TControlOf<QLineEdit>(parent) {}

void TEdit::keyPressEvent(QKeyEvent* e) {
    if (!OnKeyPress) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    QChar key;
    if (ctrl && e->key() == Qt::Key_C)
        key = QChar(3);
    else if (ctrl && e->key() == Qt::Key_X)
        key = QChar(24);
    else if (ctrl && e->key() == Qt::Key_V)
        key = QChar(22);
    else if (e->key() == Qt::Key_Backspace)
        key = QChar(8);
    else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        key = QChar(13);
    else if (e->key() == Qt::Key_Escape)
        key = QChar(27);
    else if (!e->text().isEmpty() && !(ctrl && e->text().at(0).isPrint()))
        key = e->text().at(0);
    else {
        // Arrows, Delete, Home and the like produce no character and are not filtered.
        QLineEdit::keyPressEvent(e);
        return;
    }
    const QChar typed = key;
    Dispatch([&] { OnKeyPress(key); });
    if (key.isNull()) {
        e->accept();  // discarded by the filter
        return;
    }
    if (key == typed) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    // The filter replaced the character: apply the replacement instead of the typed key.
    switch (key.unicode()) {
        case 3:
            copy();
            break;
        case 8:
            backspace();
            break;
        case 22:
            paste();
            break;
        case 24:
            cut();
            break;
        default:
            if (key.unicode() >= 32) insert(QString(key));
            break;
    }
    e->accept();
}

// ---------------------------------------------------------------- TLabel

TLabel::TLabel(QWidget* parent) : TControlOf<QLabel>(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAutoFillBackground(false);
}

void TLabel::SetCaption(const QString& c) {
    const bool changed = caption_ != c;
    caption_ = c;
    QString shown = c;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setText(shown);
    if (autoSize_) SizeToCaption();
    // Screen readers hear a changed caption at once; a notice (the verdict) is spoken each time
    // it is given, the same words again too.
    if (changed && Application().Announce) Application().Announce(this, QAccessible::NameChanged);
    if (!c.isEmpty() && IsAccessibleNotice(this)) AnnounceNotice(this);
}

void TLabel::SizeToCaption() {
    sizeDue_ = true;
    if (isVisible()) LayOut();
}

void TLabel::LayOut() const {
    if (!sizeDue_) return;
    sizeDue_ = false;
    const_cast<TLabel*>(this)->adjustSize();
}

void TLabel::showEvent(QShowEvent* e) {
    // Shown with its page: sized before anything of it is painted.
    LayOut();
    TControlOf<QLabel>::showEvent(e);
}

void TLabel::SetAutoSize(bool v) {
    // A caption laid out while the label sized itself keeps that size when it stops.
    LayOut();
    autoSize_ = v;
    if (v) SizeToCaption();
}

void TLabel::SetWordWrap(bool v) {
    LayOut();
    setWordWrap(v);
    if (v) autoSize_ = false;
}

void TLabel::SetTransparent(bool v) {
    // A label that is not transparent paints its rectangle in its parent's background first.
    setAutoFillBackground(!v);
}

void TLabel::SetFontColor(TColor c) {
    fontColor_ = c;
    SetTextColor(this, c);
}

// ---------------------------------------------------------------- TButton

TButton::TButton(QWidget* parent) : TControlOf<QPushButton>(parent) {
    setAutoDefault(false);
    QObject::connect(this, &QPushButton::clicked, this, [this] {
        Dispatch([this] {
            if (OnClick) OnClick();
        });
    });
}

void TButton::keyPressEvent(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // One press per stroke: a held Enter does not repeat the click, as a held Space does not.
        if (!e->isAutoRepeat()) click();
        e->accept();
        return;
    }
    QPushButton::keyPressEvent(e);
}
