#pragma once
// The grating stand's table, instruments and rules as the lesson layer shows them.
#include "shell/lesson/lessonstand.h"

namespace spectrolab {

LessonStand Lesson();

}  // namespace spectrolab
