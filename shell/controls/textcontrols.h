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

private:
    QString caption_;
    bool autoSize_ = true;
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
