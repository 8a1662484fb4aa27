// The spectrolab program: one window, its three pages and the stand on the third.
#include "shell/frame/startup.h"
#include "shell/lesson/lessonsession.h"
#include "spectrolab/lesson.h"
#include "spectrolab/lessonrules.h"
#include "spectrolab/mainUnit.h"

int main(int argc, char** argv) {
    return RunLabProgram(
        argc, argv,
        {QStringLiteral("spectrolab"), QStringLiteral("Измерение длины световой волны"), 665,
         [] { return std::make_unique<spectrolab::TForm1>(); },
         [](TLabForm& form, const QString& code) { StartLesson(form, spectrolab::Lesson(), code); },
         spectrolab::LessonKeyText});
}
