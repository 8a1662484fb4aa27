#pragma once
// The lens stand's table, instruments and rules as the lesson layer shows them.
#include "shell/lesson/lessonstand.h"

namespace focuslab {

LessonStand Lesson();

}  // namespace focuslab
