// A desktop program is never started from a course system.
#include "shell/lesson/course.h"

namespace course {

std::optional<Learner> FindLearner() {
    return std::nullopt;
}

QString StartError() {
    return QString();
}

QString Save(const QByteArray&) {
    return QString();
}

QString Report(const QByteArray&) {
    return QString();
}

}  // namespace course
