#pragma once
// The course system (a SCORM 1.2 runtime) a page was started from, as the page's script found
// it before the program started (web/course.js, `window.labCourse`). A desktop and a page
// opened on its own have none. One implementation file per kind of platform (course_desktop.cpp,
// course_web.cpp).
#include <QByteArray>
#include <QString>
#include <optional>

namespace course {

struct Learner {
    QString name;         // cmi.core.student_name as the course gives it
    QString id;           // cmi.core.student_id
    QString launchData;   // cmi.launch_data: the lesson code the teacher put into the package
    QString suspendData;  // cmi.suspend_data at the start: the record kept last time
};

// The learner of the course the page runs in; nullopt where there is no course.
std::optional<Learner> FindLearner();

// One Russian line when a course system was found but would not start the session; empty
// otherwise.
QString StartError();

// Hands the pupil's record (its JSON text) to the course system to be kept for the next
// session; empty, or one Russian line saying what the course system answered.
QString Save(const QByteArray& record);

// Reports a check (a JSON object: score, passed, tries, response) and commits it; empty, or
// one Russian line saying what the course system answered.
QString Report(const QByteArray& result);

}  // namespace course
