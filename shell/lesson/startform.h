#pragma once
// The lesson's start form: the lesson code (filled in when the command line or the page's address
// gave it), the pupil's name, class and variant. Every field has a label a screen reader reads
// with it; a wrong entry is named in one line under the fields, read out as an alert, and the
// field to mend takes the focus.
#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

struct LessonIdentity {
    QString code;  // canonical
    QString pupil;
    QString group;
    int variant = 0;
};

class TLessonStartForm : public QDialog {
public:
    TLessonStartForm(QWidget* parent, const QString& standTitle, const QString& code);

    // The entries as they stand, or nullopt with the Russian line saying what to mend and
    // `field` the index (0 code, 1 name, 2 class, 3 variant) of the field to mend.
    static std::optional<LessonIdentity> Read(const QString& code, const QString& pupil,
                                              const QString& group, const QString& variant,
                                              QString* message, int* field);

    // Valid once the form was accepted.
    const LessonIdentity& Identity() const { return identity_; }

    QLineEdit* CodeField;
    QLineEdit* NameField;
    QLineEdit* GroupField;
    QLineEdit* VariantField;
    QLabel* Message;
    QPushButton* StartButton;
    QPushButton* CancelButton;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    LessonIdentity identity_;
};
