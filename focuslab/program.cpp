// The thin-lens stand: one window, the title page first.
#include "focuslab/lesson.h"
#include "focuslab/lessonrules.h"
#include "focuslab/mainUnit.h"
#include "focuslab/stand.h"
#include "shell/frame/startup.h"
#include "shell/lesson/lessonsession.h"

namespace focuslab {

LabProgram Program() {
    return {QString::fromUtf8(kStandName),
            QString::fromUtf8(kStandTitle),
            669,
            [] { return std::make_unique<TForm1>(); },
            [](TLabForm& form, const QString& code) { StartLesson(form, Lesson(), code); },
            LessonKeyText};
}

}  // namespace focuslab
