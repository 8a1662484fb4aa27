// The thin-lens stand: one window, the title page first.
#include "focuslab/lesson.h"
#include "focuslab/lessonrules.h"
#include "focuslab/mainUnit.h"
#include "shell/frame/startup.h"
#include "shell/lesson/lessonsession.h"

// Hands the shell one descriptor and returns its result as the exit code: the first lambda builds
// the form, the second passes a form and lesson code to StartLesson.
int main(int argc, char** argv) {
    return RunLabProgram(
        argc, argv,
        {QStringLiteral("focuslab"), QStringLiteral("Оптическая сила линзы"), 669,
         [] { return std::make_unique<focuslab::TForm1>(); },
         [](TLabForm& form, const QString& code) { StartLesson(form, focuslab::Lesson(), code); },
         focuslab::LessonKeyText});
}
