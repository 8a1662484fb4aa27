// The page's course link: `window.labCourse`, set by the page's script (web/course.js) when it
// found a SCORM 1.2 runtime, or null. Its calls never throw into the program: the script answers
// every failure with a Russian line, and anything else it raises is turned into one here.
#include <emscripten/val.h>

#include <string>

#include "shell/lesson/course.h"

namespace course {

namespace {

using emscripten::val;

val Link() {
    return val::global("labCourse");
}

bool Present(const val& v) {
    return !v.isUndefined() && !v.isNull();
}

QString Text(const val& object, const char* field) {
    const val v = object[field];
    return v.isString() ? QString::fromStdString(v.as<std::string>()) : QString();
}

// Calls labCourse.<method>(text) and reads the line it answers; a script that throws or answers
// something else than a string is reported as the course link failing.
QString Call(const char* method, const QByteArray& text) {
    const val link = Link();
    if (!Present(link)) return QString();
    static const val call =
        val::global("Function")
            .new_(val("link"), val("method"), val("text"),
                  val("try { var r = link[method](text); return typeof r == 'string' ? r : ''; } "
                      "catch (e) { return '!' + e; }"));
    const val answer = call(link, val(method), val(text.toStdString()));
    const QString line =
        answer.isString() ? QString::fromStdString(answer.as<std::string>()) : QString();
    if (line.startsWith(QLatin1Char('!')))
        return QStringLiteral("Связь с курсом не сработала (%1). Работа сохранена в браузере.")
            .arg(line.mid(1));
    return line;
}

}  // namespace

std::optional<Learner> FindLearner() {
    const val link = Link();
    if (!Present(link)) return std::nullopt;
    Learner learner;
    learner.name = Text(link, "learnerName");
    learner.id = Text(link, "learnerId");
    learner.launchData = Text(link, "launchData");
    learner.suspendData = Text(link, "suspendData");
    return learner;
}

QString StartError() {
    const val error = val::global("labCourseStartError");
    return error.isString() ? QString::fromStdString(error.as<std::string>()) : QString();
}

QString Save(const QByteArray& record) {
    return Call("save", record);
}

QString Report(const QByteArray& result) {
    return Call("report", result);
}

}  // namespace course
