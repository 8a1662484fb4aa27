#pragma once
// The text controls: the edit field with its key-press filter, the label and the push button.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "shell/controls/control.h"

// A single-line edit field; OnKeyPress sees every character-producing key and Ctrl+C/X/V as
// 3/24/22, and may change or discard the character. Context-menu paste is not filtered.
class TEdit : public TControlOf<QLineEdit> {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent);
    QString Text() const { return text(); }
    // The caret goes to the start, so the beginning of the text is in view, as in a native
    // edit field (a read-out's number must not lose its leading digits).
    void SetText(const QString& t) {
        setText(t);
        home(false);
    }
    TKeyPressEvent OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// A label sized to its text (AutoSize) or fixed and word-wrapped; transparent or painted on
// the page's background. Captions may carry CR LF line breaks.
// An auto-sized label lays its caption out when its size is first needed: at once while it is
// on screen, otherwise when it is shown, when its Width() or Height() is asked for, when its
// size is set, or when a screen reader asks for its place. Text shaping is what a label costs,
// and a start-up then shapes only the captions of the page it shows. Until then Qt's own
// geometry (QWidget::size()) of a label never shown still holds the rectangle it was given.
class TLabel : public TControlOf<QLabel> {
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c);
    void SetAutoSize(bool v);
    void SetWordWrap(bool v);
    void SetTransparent(bool v);
    TColor FontColor() const { return fontColor_; }
    void SetFontColor(TColor c);

    // The size the label has, laid out to its caption first where that is still due.
    int Width() const {
        LayOut();
        return width();
    }
    int Height() const {
        LayOut();
        return height();
    }
    // A size set here replaces the one laid out to the caption before it, as it always has.
    void SetWidth(int v) {
        LayOut();
        TControlOf<QLabel>::SetWidth(v);
    }
    void SetHeight(int v) {
        LayOut();
        TControlOf<QLabel>::SetHeight(v);
    }
    void SetBounds(int l, int t, int w, int h) {
        LayOut();
        TControlOf<QLabel>::SetBounds(l, t, w, h);
    }
    // Sizes the label to its caption now if that is still due (an auto-sized label whose
    // caption changed while it was out of sight).
    void LayOut() const;
    bool LaidOut() const { return !sizeDue_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Sizes the label to its caption now when it is on screen, else when first needed.
    void SizeToCaption();
    QString caption_;
    bool autoSize_ = true;
    mutable bool sizeDue_ = false;
    TColor fontColor_ = clWindowText;
};

// A push button; Space and, as on the desktop, Enter press it while it has the focus.
class TButton : public TControlOf<QPushButton> {
    Q_OBJECT

public:
    explicit TButton(QWidget* parent);
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
