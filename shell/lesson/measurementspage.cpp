/*
 * Lays out the measurements page, fills it from a lesson record and reads it back. A typed
 * character goes from the cell editor into the table, whose cellChanged handler checks the row
 * with the stand's rule and then raises OnChange through Changed; the page's owner can then call
 * Collect to read the new state. filling_ is the shared guard: while it is set, cells written by
 * the code itself neither recheck a row nor raise OnChange. Show and Collect are the two
 * directions of one mapping, so an input added to one has to be added to the other.
 */
#include "shell/lesson/measurementspage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "shell/controls/control.h"
#include "shell/controls/screenreader.h"

namespace {

// A cell's text reaches the table with every key, not only when the cell is left: the row is
// checked as it is typed, and a window closed in the middle of a cell keeps what was typed.
class LiveCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setMaxLength(16);
            // commitData makes the view write the editor's text into the model while the editor
            // stays open, which in turn raises the table's cellChanged. createEditor is const and
            // the signal is not, hence the cast. The connection ends with the editor.
            connect(line, &QLineEdit::textEdited, this,
                    [this, line] { emit const_cast<LiveCellDelegate*>(this)->commitData(line); });
        }
        return editor;
    }
};

// The table shows this many rows when a lesson starts: the least number of trials.
constexpr int kStartRows = lesson::kLeastTrials;

QLabel* Text(QWidget* parent, const QString& text, const QFont& font) {
    auto* l = new QLabel(text, parent);
    l->setFont(font);
    l->setWordWrap(true);
    return l;
}

}  // namespace

TMeasurementsPage::TMeasurementsPage(QWidget* parent, const LessonStand& stand, bool canPrint)
    : QWidget(parent), stand_(stand) {
    const QFont plain = MakeFont(QStringLiteral("Arial"), 16);
    const QFont bold = MakeFont(QStringLiteral("Arial"), 16, true);
    setFont(plain);
    setAutoFillBackground(true);

    Heading = Text(this, QString(), MakeFont(QStringLiteral("Arial"), 19, true));
    Heading->setAccessibleName(QStringLiteral("Урок"));
    QStringList errorLines;
    errorLines << QStringLiteral("Погрешности прямых измерений: ") +
                      stand_.instrumentErrors.join(QStringLiteral("; "));
    errorLines << QStringLiteral("Расчёт: ") + stand_.formula;
    auto* errors = Text(this, errorLines.join(QLatin1Char('\n')), plain);

    // The stand's columns come first, so their number is also the index of the check column: with
    // 4 of them the pupil's cells are 0..3, the check is 4 and the table has 5 columns.
    checkColumn_ = static_cast<int>(stand_.columns.size());
    Table = new QTableWidget(0, checkColumn_ + 1, this);
    Table->setAccessibleName(QStringLiteral("Таблица измерений"));
    QStringList headers;
    for (const LessonColumn& c : stand_.columns) headers << c.header;
    headers << QStringLiteral("Проверка расчёта");
    Table->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < checkColumn_; ++c) Table->setColumnWidth(c, 120);
    Table->horizontalHeader()->setStretchLastSection(true);
    Table->horizontalHeader()->setFont(bold);
    Table->verticalHeader()->setDefaultSectionSize(28);
    // Tab leaves the table for the next control; the arrows move between its cells without
    // opening them, a key typed on a cell starts typing into it (F2 opens it as it is), and a
    // click or a tap opens it at once, so that a tablet shows its keyboard.
    Table->setItemDelegate(new LiveCellDelegate(Table));
    Table->setTabKeyNavigation(false);
    Table->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::DoubleClicked);
    connect(Table, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column != checkColumn_) Table->editItem(Table->item(row, column));
    });
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    Table->setMinimumHeight(200);
    // cellChanged is raised for cells set by code as well as for typed ones. Without the two tests
    // the result that CheckRow writes into the check column would start another check of the row,
    // and loading a record would save it back cell by cell.
    connect(Table, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (filling_ || column == checkColumn_) return;
        CheckRow(row);
        Changed();
    });

    AddRow = new QPushButton(QStringLiteral("Добавить опыт"), this);
    RemoveRow = new QPushButton(QStringLiteral("Удалить опыт"), this);
    RemoveRow->setAccessibleDescription(QStringLiteral("Удаляет выбранную строку таблицы"));
    connect(AddRow, &QPushButton::clicked, this, [this] {
        // AppendRow works under filling_ and so reports nothing; the new row is passed on as a
        // change by the explicit call of Changed.
        AppendRow({});
        Table->setCurrentCell(Table->rowCount() - 1, 0);
        Changed();
    });
    connect(RemoveRow, &QPushButton::clicked, this, [this] {
        // With no current cell the last row goes. The table may be emptied completely; Show tops
        // it up to kStartRows again when a record is next loaded. removeRow raises no cellChanged,
        // hence the call of Changed.
        if (Table->rowCount() == 0) return;
        const int row = Table->currentRow() >= 0 ? Table->currentRow() : Table->rowCount() - 1;
        Table->removeRow(row);
        Changed();
    });
    // Created in the order of the row, which is the order of the Tab key.
    PrintButton = new QPushButton(QStringLiteral("Печать"), this);
    PrintButton->setAccessibleDescription(QStringLiteral("Печатает отчёт о работе"));
    connect(PrintButton, &QPushButton::clicked, this, [this] {
        if (OnPrint) OnPrint();
    });
    PrintButton->setVisible(canPrint);
    ReportButton = new QPushButton(QStringLiteral("Отчёт"), this);
    ReportButton->setAccessibleDescription(QStringLiteral("Сохраняет отчёт о работе в файл PDF"));
    connect(ReportButton, &QPushButton::clicked, this, [this] {
        if (OnReport) OnReport();
    });
    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(AddRow);
    rowButtons->addWidget(RemoveRow);
    rowButtons->addStretch();
    // «Отчёт» keeps the corner whether «Печать» is there or not.
    rowButtons->addWidget(PrintButton);
    rowButtons->addWidget(ReportButton);

    // The answers: "λ = [ ] ± [ ] нм", one line each.
    auto* answers = new QVBoxLayout;
    for (const LessonAnswer& a : stand_.answers) {
        auto* line = new QHBoxLayout;
        auto* value = new QLineEdit(this);
        auto* error = new QLineEdit(this);
        value->setAccessibleName(QStringLiteral("%1 %2, %3").arg(a.name, a.symbol, a.unit));
        error->setAccessibleName(
            QStringLiteral("Абсолютная погрешность %1, %2").arg(a.symbol, a.unit));
        for (QLineEdit* f : {value, error}) {
            f->setMaxLength(12);
            f->setFixedWidth(110);
            f->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            // textEdited comes from typing and not from setText, so filling the fields in Show
            // raises no change.
            connect(f, &QLineEdit::textEdited, this, [this] { Changed(); });
        }
        line->addWidget(Text(this, a.symbol + QStringLiteral(" ="), bold));
        line->addWidget(value);
        line->addWidget(Text(this, QStringLiteral("±"), bold));
        line->addWidget(error);
        line->addWidget(Text(this, a.unit, bold));
        line->addStretch();
        answers->addLayout(line);
        // The order value, error, value, error is the layout of the record's answers, which Show
        // and Collect walk by position; changing it would put kept numbers into the wrong fields.
        AnswerFields << value << error;
    }

    auto* conclusionLine = new QHBoxLayout;
    Conclusion = new QLineEdit(this);
    Conclusion->setMaxLength(300);
    Conclusion->setAccessibleName(QStringLiteral("Вывод"));
    connect(Conclusion, &QLineEdit::textEdited, this, [this] { Changed(); });
    conclusionLine->addWidget(Text(this, QStringLiteral("Вывод:"), bold));
    conclusionLine->addWidget(Conclusion, 1);

    Check = new QPushButton(QStringLiteral("Проверить"), this);
    connect(Check, &QPushButton::clicked, this, [this] {
        if (OnCheck) OnCheck();
    });
    Verdict = Text(this, QString(), bold);
    Verdict->setAccessibleName(QStringLiteral("Результат проверки"));
    SetAccessibleNotice(Verdict);
    Reason = Text(this, QString(), plain);
    Tries = Text(this, QString(), plain);
    auto* checkLine = new QHBoxLayout;
    checkLine->addWidget(Check);
    checkLine->addWidget(Verdict);
    checkLine->addWidget(Reason, 1);
    checkLine->addWidget(Tries);

    Status = Text(this, QString(), plain);
    Status->setStyleSheet(QStringLiteral("color: #c00000"));

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 8, 12, 8);
    page->addWidget(Heading);
    page->addWidget(errors);
    page->addWidget(Table, 1);
    page->addLayout(rowButtons);
    page->addLayout(answers);
    page->addLayout(conclusionLine);
    page->addLayout(checkLine);
    page->addWidget(Status);

    for (int i = 0; i < kStartRows; ++i) AppendRow({});
}

void TMeasurementsPage::SetHeading(const QString& text) {
    Heading->setText(text);
}

void TMeasurementsPage::AppendRow(const QStringList& cells) {
    // The earlier value is restored instead of false, because Show calls this with filling_
    // already set and needs it to stay so. A row with fewer cells than the stand's columns is
    // padded with blanks and extra cells are dropped: 3 cells for 4 columns leave one blank.
    const bool filling = filling_;
    filling_ = true;
    const int row = Table->rowCount();
    Table->insertRow(row);
    for (int c = 0; c < checkColumn_; ++c) {
        auto* item = new QTableWidgetItem(c < cells.size() ? cells[c] : QString());
        Table->setItem(row, c, item);
    }
    auto* check = new QTableWidgetItem;
    check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    Table->setItem(row, checkColumn_, check);
    filling_ = filling;
    // Runs once all items are in place, since CheckRow writes into the check item and returns
    // early without it.
    CheckRow(row);
}

QStringList TMeasurementsPage::RowCells(int row) const {
    QStringList cells;
    for (int c = 0; c < checkColumn_; ++c) {
        const QTableWidgetItem* item = Table->item(row, c);
        // A cell without an item counts as empty, so the result has one entry for each of the
        // stand's columns, whatever was typed.
        cells << (item ? item->text() : QString());
    }
    return cells;
}

// The row's calculation, checked from the pupil's own numbers; a reading is never corrected.
void TMeasurementsPage::CheckRow(int row) {
    QTableWidgetItem* check = Table->item(row, checkColumn_);
    if (!check) return;
    // Writing the text or colour of an item raises cellChanged itself, so the guard is up while
    // the result is written and is then put back to what the caller had.
    const bool filling = filling_;
    filling_ = true;
    const lesson::TrialCheck result = stand_.checkTrial(RowCells(row));
    using State = lesson::TrialCheck::State;
    switch (result.state) {
        case State::Blank:
            check->setText(QString());
            break;
        case State::Right:
            check->setText(QStringLiteral("расчёт верен"));
            check->setForeground(QColor(0, 128, 0));
            break;
        default:
            check->setText(result.message);
            check->setForeground(QColor(192, 0, 0));
            break;
    }
    filling_ = filling;
}

void TMeasurementsPage::Show(const lesson::LessonRecord& record) {
    filling_ = true;
    Table->setRowCount(0);
    for (const QStringList& row : record.rows) AppendRow(row);
    // A record shorter than kStartRows is topped up: one row short gets one blank row, and a
    // longer record gets none.
    for (int i = Table->rowCount(); i < kStartRows; ++i) AppendRow({});
    for (int i = 0; i < AnswerFields.size(); ++i)
        AnswerFields[i]->setText(i < record.answers.size() ? record.answers[i] : QString());
    Conclusion->setText(record.conclusion);
    filling_ = false;
    ShowVerdict(record.tries > 0, record.right, record.verdict, record.tries);
}

// Only the pupil's own input is written: tries, verdict and right keep what the caller's record
// holds, which lets a check's result survive later saves. Blank rows are stored too, and the check
// column is left out because Show works it out again through AppendRow.
void TMeasurementsPage::Collect(lesson::LessonRecord* record) const {
    record->rows.clear();
    for (int r = 0; r < Table->rowCount(); ++r) record->rows << RowCells(r);
    record->answers.clear();
    for (const QLineEdit* f : AnswerFields) record->answers << f->text();
    record->conclusion = Conclusion->text();
}

void TMeasurementsPage::SetStatus(const QString& text) {
    Status->setText(text);
}

void TMeasurementsPage::ShowVerdict(bool checked, bool right, const QString& reason, int tries) {
    if (!checked) {
        Verdict->clear();
        Reason->clear();
        Tries->clear();
        return;
    }
    Verdict->setText(right ? QStringLiteral("Верно !") : QStringLiteral("Неверно !"));
    Verdict->setStyleSheet(right ? QStringLiteral("color: #008000")
                                 : QStringLiteral("color: #ff0000"));
    Reason->setText(right ? QString() : reason);
    Tries->setText(QStringLiteral("Проверок: %1").arg(tries));
    // The description is set before the notice is raised, so that a screen reader asking for it
    // then finds this check's reason and not the previous one; it is empty for a right answer.
    Verdict->setAccessibleDescription(Reason->text());
    AnnounceNotice(Verdict);
}

// OnChange is empty until the page's owner sets it, and a change before that goes nowhere.
void TMeasurementsPage::Changed() {
    if (filling_) return;
    if (OnChange) OnChange();
}
