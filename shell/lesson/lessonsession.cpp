#include "shell/lesson/lessonsession.h"

#include <QMessageBox>

#include "shell/controls/controls.h"
#include "shell/controls/screenreader.h"
#include "shell/frame/labform.h"
#include "shell/lesson/measurementspage.h"
#include "shell/platform/lessonstore.h"

namespace {

// The free place of the page button row, after «Калькулятор».
constexpr int kPageButtonLeft = 549;

}  // namespace

QString LessonLine(const LessonIdentity& id) {
    QString who = id.pupil;
    if (!id.group.isEmpty()) who += QStringLiteral(", ") + id.group;
    return QStringLiteral("урок %1 · %2 · вариант %3").arg(id.code, who).arg(id.variant);
}

TLessonSession::TLessonSession(TLabForm& form, const LessonBench& bench,
                               const LessonIdentity& identity)
    : QObject(&form), form_(form), bench_(bench) {
    key_ = lesson::RecordKey(bench.bench, identity.code, identity.pupil, identity.group,
                             identity.variant);
    const lesson::LoadOutcome kept = lesson::LoadRecord(key_);
    if (kept.state == lesson::LoadOutcome::State::Loaded) record_ = kept.record;
    if (kept.state == lesson::LoadOutcome::State::Damaged) damage_ = kept.message;
    record_.bench = bench.bench;
    record_.code = identity.code;
    record_.pupil = identity.pupil;
    record_.group = identity.group;
    record_.variant = identity.variant;

    form.EnterLesson(identity.code, identity.variant);
    form.setWindowTitle(form.windowTitle() + QStringLiteral(" — ") + LessonLine(identity));

    Page = new TMeasurementsPage(&form, bench);
    Page->setGeometry(form.P1->geometry());
    Page->setVisible(false);
    Page->SetHeading(QStringLiteral("Измерения: ") + LessonLine(identity));
    // A part of the window to a screen reader, as the other pages are.
    Page->setAccessibleName(QStringLiteral("Измерения"));
    SetAccessibleRole(Page, QAccessible::Pane);
    Page->Show(record_);
    Page->OnChange = [this] { Keep(); };
    Page->OnCheck = [this] { CheckAnswer(); };

    PageButton = new TButton(&form);
    PageButton->SetBounds(kPageButtonLeft, form.Button3->y(), form.Button3->width(),
                          form.Button3->height());
    PageButton->setFont(form.Button3->font());
    PageButton->SetCaption(QStringLiteral("Измерения"));
    PageButton->OnClick = [this] { ShowPage(); };
    PageButton->setVisible(true);
    QWidget::setTabOrder(form.Button3, PageButton);

    // Every other page button hides the measurements first.
    for (TButton* b : {form.Button1, form.Button2, form.Button4}) {
        b->OnClick = [page = Page, previous = b->OnClick] {
            page->setVisible(false);
            previous();
        };
    }
    ShowStatus();
    if (!damage_.isEmpty()) Keep();
}

void TLessonSession::ShowPage() {
    form_.P1->SetVisible(false);
    form_.P2->SetVisible(false);
    form_.P3->SetVisible(false);
    Page->setVisible(true);
    Page->raise();
}

void TLessonSession::Keep() {
    Page->Collect(&record_);
    QString error;
    saveError_ = lesson::SaveRecord(key_, record_, &error) ? QString() : error;
    ShowStatus();
}

void TLessonSession::CheckAnswer() {
    Page->Collect(&record_);
    const lesson::Verdict v =
        bench_.judge(record_.code, record_.variant, record_.rows, record_.answers);
    ++record_.tries;
    record_.right = v.right;
    record_.verdict = v.reason;
    Keep();
    Page->ShowVerdict(true, v.right, v.reason, record_.tries);
}

void TLessonSession::ShowStatus() {
    QStringList lines;
    if (!damage_.isEmpty()) lines << damage_;
    if (!saveError_.isEmpty()) lines << saveError_;
    Page->SetStatus(lines.join(QLatin1Char('\n')));
}

void StartLesson(TLabForm& form, const LessonBench& bench, const QString& code) {
    auto* start = new TLessonStartForm(&form, form.windowTitle(), code);
    start->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(start, &QDialog::accepted, &form, [&form, bench, start] {
        auto* session = new TLessonSession(form, bench, start->Identity());
        if (!session->Record().verdict.isEmpty() || !session->Record().rows.isEmpty())
            session->ShowPage();
    });
    QObject::connect(start, &QDialog::rejected, &form, [&form] { form.close(); });
    start->open();
}
