#pragma once
// The grating stand's table, instruments and rules as the lesson layer shows them.
#include "shell/lesson/lessonbench.h"

namespace spectrolab {

LessonBench Lesson();

}  // namespace spectrolab
