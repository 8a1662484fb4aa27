#pragma once
// The lab's own calculator, for where no calculator of the machine's can be started (a browser
// page): a small window with the display and the keys of a pocket calculator, in Russian with
// the decimal comma, worked by mouse, finger or keyboard. The arithmetic is TCalcEngine's.
#include <QStringList>
#include <QWidget>

#include "shell/base/calcengine.h"

class QLineEdit;
class QPushButton;

class TLabCalculator : public QWidget {
public:
    explicit TLabCalculator(QWidget* parent = nullptr);

    // The one calculator window, made on the first call, shown and raised.
    static TLabCalculator* Open();

    QString Display() const;
    // The key with this caption ("7", "×", "sin"); nullptr if there is none.
    QPushButton* Key(const QString& caption) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Press(const QString& caption);
    void Refresh();

    TCalcEngine engine_;
    QLineEdit* display_;
};

// Starts the desktop's calculator, detached; returns false (and shows nothing) when none can be
// started. In a browser, where a page cannot start a program of the machine's, the lab's own
// calculator opens instead.
bool LaunchCalculator();
// The calculators tried, in order.
QStringList CalculatorCandidates();
