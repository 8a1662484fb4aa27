// The spectrolab program: one window, its three pages and the stand on the third.
#include "shell/frame/startup.h"
#include "shell/lesson/lessonsession.h"
#include "spectrolab/lesson.h"
#include "spectrolab/lessonrules.h"
#include "spectrolab/mainUnit.h"

namespace spectrolab {

LabProgram Program() {
    return {QStringLiteral("spectrolab"), QStringLiteral("Измерение длины световой волны"), 665,
            [] { return std::make_unique<TForm1>(); },
            [](TLabForm& form, const QString& code) { StartLesson(form, Lesson(), code); },
            LessonKeyText};
}

}  // namespace spectrolab
