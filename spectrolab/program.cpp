// The spectrolab program: one window, its three pages and the stand on the third.
#include "shell/frame/startup.h"
#include "shell/lesson/lessonsession.h"
#include "spectrolab/lesson.h"
#include "spectrolab/lessonrules.h"
#include "spectrolab/mainUnit.h"
#include "spectrolab/stand.h"

namespace spectrolab {

LabProgram Program() {
    return {QString::fromUtf8(kStandName),
            QString::fromUtf8(kStandTitle),
            665,
            [] { return std::make_unique<TForm1>(); },
            [](TLabForm& form, const QString& code) { StartLesson(form, Lesson(), code); },
            LessonKeyText};
}

}  // namespace spectrolab
