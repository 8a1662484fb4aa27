/*
 * Runs a lesson on a stand's window, from working out who the pupil is to keeping, judging and
 * reporting the work. StartLesson gets an identity from the course or the start form and builds a
 * TLessonSession, which loads the kept record into record_ and shows it on the page. From then on
 * the page drives the session through its callbacks: a change goes to Keep, which collects the
 * page into record_ and saves it, and a check passes through Keep before the course hears of it.
 * Failures are held in separate strings, so ShowStatus has to run after one of them changes.
 */
#include "shell/lesson/lessonsession.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>

#include "shell/base/lessonstore.h"
#include "shell/controls/controls.h"
#include "shell/controls/screenreader.h"
#include "shell/frame/labform.h"
#include "shell/lesson/measurementspage.h"
#include "shell/lesson/report.h"
#include "shell/lesson/reportout.h"

namespace {

// The free place of the page button row, after «Калькулятор».
constexpr int kPageButtonLeft = 549;

// SCORM 1.2 keeps at most this many characters of cmi.suspend_data.
constexpr int kCourseRecordLimit = 4096;

// The answers as the pupil typed them, one "λ = 550 ± 5 нм" each, for the course's log.
QString AnswerLine(const LessonStand& stand, const QStringList& typed) {
    QStringList parts;
    for (int i = 0; i < stand.answers.size(); ++i) {
        // The typed list holds two entries per answer, the value and then its error: answer 0 is
        // at 0 and 1, answer 1 at 2 and 3. A list that is too short gives empty texts instead of
        // an index out of range.
        const QString value = 2 * i < typed.size() ? typed[2 * i].trimmed() : QString();
        const QString error = 2 * i + 1 < typed.size() ? typed[2 * i + 1].trimmed() : QString();
        parts << QStringLiteral("%1 = %2 ± %3 %4")
                     .arg(stand.answers[i].symbol, value, error, stand.answers[i].unit);
    }
    return parts.join(QStringLiteral("; "));
}

}  // namespace

QString LessonLine(const LessonIdentity& id) {
    QString who = id.pupil;
    if (!id.group.isEmpty()) who += QStringLiteral(", ") + id.group;
    return QStringLiteral("урок %1 · %2 · вариант %3").arg(id.code, who).arg(id.variant);
}

// The launch data wins over `code`, which is tried only when the launch data holds no valid lesson
// code. The learner id is required because the variant is computed from it, and it also stands in
// for a name that comes out empty. The group stays unset.
std::optional<LessonIdentity> CourseIdentity(const QString& stand, const course::Learner& learner,
                                             const QString& code) {
    std::optional<QString> canonical = lesson::NormalizeCode(learner.launchData);
    if (!canonical && !code.isEmpty()) canonical = lesson::NormalizeCode(code);
    const QString id = learner.id.trimmed();
    if (!canonical || id.isEmpty()) return std::nullopt;
    LessonIdentity identity;
    identity.code = *canonical;
    identity.pupil = lesson::CourseLearnerName(learner.name);
    if (identity.pupil.isEmpty()) identity.pupil = id;
    identity.variant = lesson::CourseVariant(stand, identity.code, id);
    return identity;
}

TLessonSession::TLessonSession(TLabForm& form, const LessonStand& stand,
                               const LessonIdentity& identity,
                               const std::optional<course::Learner>& learner)
    : QObject(&form), form_(form), stand_(stand), inCourse_(learner.has_value()) {
    key_ = lesson::RecordKey(stand.stand, identity.code, identity.pupil, identity.group,
                             identity.variant);
    const lesson::LoadOutcome kept = lesson::LoadRecord(key_);
    if (kept.state == lesson::LoadOutcome::State::Loaded) record_ = kept.record;
    if (kept.state == lesson::LoadOutcome::State::Damaged) damage_ = kept.message;
    // The course's copy is the one the pupil left last, wherever that was; the browser's own
    // stays for a course whose copy is missing or of another lesson.
    if (learner && !learner->suspendData.isEmpty()) {
        QString error;
        const std::optional<lesson::LessonRecord> fromCourse =
            lesson::LessonRecord::FromJson(learner->suspendData.toUtf8(), &error);
        // A course copy replaces the browser's only when stand, code and variant all match. One
        // that reads well but belongs to another lesson is passed over without a message; one that
        // cannot be parsed is reported.
        if (fromCourse && fromCourse->stand == stand.stand && fromCourse->code == identity.code &&
            fromCourse->variant == identity.variant)
            record_ = *fromCourse;
        else if (!fromCourse)
            courseSaveError_ =
                QStringLiteral("Запись работы в курсе не прочитана (%1): показана запись браузера.")
                    .arg(error);
    }
    if (!learner && !course::StartError().isEmpty()) courseSaveError_ = course::StartError();
    // The current identity is stamped over whatever was loaded: a new record gets its identity
    // here, and a course copy, whose pupil and group were not compared, is saved under this pupil.
    record_.stand = stand.stand;
    record_.code = identity.code;
    record_.pupil = identity.pupil;
    record_.group = identity.group;
    record_.variant = identity.variant;

    standTitle_ = form.windowTitle();
    form.EnterLesson(identity.code, identity.variant);
    form.setWindowTitle(form.windowTitle() + QStringLiteral(" — ") + LessonLine(identity));

    Page = new TMeasurementsPage(&form, stand, report_out::CanPrint());
    Page->setGeometry(form.P1->geometry());
    Page->setVisible(false);
    Page->SetHeading(QStringLiteral("Измерения: ") + LessonLine(identity));
    // A part of the window to a screen reader, as the other pages are.
    Page->setAccessibleName(QStringLiteral("Измерения"));
    SetAccessibleRole(Page, QAccessible::Pane);
    Page->Show(record_);
    Page->OnChange = [this] { Keep(); };
    Page->OnCheck = [this] { CheckAnswer(); };
    Page->OnReport = [this] { SaveReport(); };
    Page->OnPrint = [this] { PrintReport(); };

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
        // The button's present handler is copied into the new one and runs after the page is
        // hidden. The form must therefore have set these handlers before the session is built; one
        // assigned later would replace the wrapper and leave the measurements on screen.
        b->OnClick = [page = Page, previous = b->OnClick] {
            page->setVisible(false);
            previous();
        };
    }
    ShowStatus();
    // After a damaged record the current one is saved under the same key at once, without waiting
    // for the pupil's first change. damage_ is not cleared, so its message stays in the status for
    // the whole session.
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
    if (inCourse_) {
        // The record's text without its indentation: a course keeps only so many characters.
        const QByteArray text =
            QJsonDocument::fromJson(record_.ToJson()).toJson(QJsonDocument::Compact);
        // The limit counts characters, not bytes, so the text is decoded first: the word «Вывод»
        // is 10 bytes of UTF-8 but 5 characters. A record of exactly 4096 characters still goes to
        // the course; at 4097 nothing is handed over.
        const qsizetype characters = QString::fromUtf8(text).size();
        if (characters > kCourseRecordLimit)
            courseSaveError_ =
                QStringLiteral(
                    "Запись работы больше, чем курс может хранить (%1 знаков из %2): "
                    "она сохранена только в браузере.")
                    .arg(characters)
                    .arg(kCourseRecordLimit);
        else
            courseSaveError_ = course::Save(text);
    }
    ShowStatus();
}

void TLessonSession::CheckAnswer() {
    Page->Collect(&record_);
    const lesson::Verdict v =
        stand_.judge(record_.code, record_.variant, record_.rows, record_.answers);
    // The try is counted before Keep, so the saved record, the course's score and the page use the
    // same number. Keep collects the page again, but Collect writes just the rows, answers and
    // conclusion, so the verdict set here survives.
    ++record_.tries;
    record_.right = v.right;
    record_.verdict = v.reason;
    Keep();
    if (inCourse_) {
        const bool ready = !lesson::TableProblem(record_.rows, stand_.checkTrial).has_value();
        QJsonObject result;
        result[QStringLiteral("score")] = lesson::CourseScore(v.right, ready, record_.tries);
        result[QStringLiteral("passed")] = v.right;
        result[QStringLiteral("checked")] = true;
        result[QStringLiteral("tries")] = record_.tries;
        result[QStringLiteral("response")] = AnswerLine(stand_, record_.answers);
        courseReportError_ = course::Report(QJsonDocument(result).toJson(QJsonDocument::Compact));
        ShowStatus();
    }
    Page->ShowVerdict(true, v.right, v.reason, record_.tries);
}

LabDocument TLessonSession::Report(const QDateTime& made) const {
    lesson::LessonRecord record = record_;
    Page->Collect(&record);
    return ReportDocument(MakeLessonReport(stand_, standTitle_, record, form_.SceneRaster(), made));
}

void TLessonSession::SaveReport() {
    // One moment serves both the report and its file name, so their dates agree even when the work
    // runs past midnight.
    const QDateTime made = QDateTime::currentDateTime();
    const QByteArray pdf = Report(made).Pdf(standTitle_);
    const QString name = ReportFileName(stand_.stand, record_.pupil, made.date());
    reportError_ = pdf.isEmpty() ? QStringLiteral("Отчёт не составлен: PDF не записан.")
                                 : report_out::Save(Page, pdf, name).line;
    ShowStatus();
}

void TLessonSession::PrintReport() {
    reportError_ = report_out::Print(Page, Report(QDateTime::currentDateTime()), standTitle_).line;
    ShowStatus();
}

void TLessonSession::ShowStatus() {
    QStringList lines;
    if (!damage_.isEmpty()) lines << damage_;
    if (!saveError_.isEmpty()) lines << saveError_;
    // One line of the course's: a check it refused counts more than a record it refused.
    const QString courseLine = courseReportError_.isEmpty() ? courseSaveError_ : courseReportError_;
    if (!courseLine.isEmpty()) lines << courseLine;
    if (!reportError_.isEmpty()) lines << reportError_;
    Page->SetStatus(lines.join(QLatin1Char('\n')));
}

void StartLesson(TLabForm& form, const LessonStand& stand, const QString& code) {
    const std::optional<course::Learner> learner = course::FindLearner();
    // `stand` and `learner` are captured by value because the start form is answered after
    // StartLesson has returned. `form` is held by reference, so it has to outlive the dialog.
    const auto begin = [&form, stand, learner](const LessonIdentity& identity) {
        auto* session = new TLessonSession(form, stand, identity, learner);
        // Blank rows are stored too, so one earlier save is normally enough to open the
        // measurements straight away; a first start stays on the stand's own page.
        if (!session->Record().verdict.isEmpty() || !session->Record().rows.isEmpty())
            session->ShowPage();
    };
    if (learner) {
        if (const std::optional<LessonIdentity> identity =
                CourseIdentity(stand.stand, *learner, code)) {
            begin(*identity);
            return;
        }
    }
    // Also reached in a course that gives no usable code or id: the pupil fills in the form, and
    // the learner still goes to the session, so the work is handed to the course as well.
    auto* start = new TLessonStartForm(&form, form.windowTitle(), code);
    start->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(start, &QDialog::accepted, &form,
                     [begin, start] { begin(start->Identity()); });
    QObject::connect(start, &QDialog::rejected, &form, [&form] { form.close(); });
    start->open();
}
