#pragma once
// The lens stand's table, instruments and rules as the lesson layer shows them.
#include "shell/lesson/lessonbench.h"

namespace focuslab {

LessonBench Lesson();

}  // namespace focuslab
