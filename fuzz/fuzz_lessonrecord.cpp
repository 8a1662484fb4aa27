// Any bytes found where a pupil's lesson record is kept (a file someone edited, a disk that lost
// half a sector, another program's item in the browser's storage) give either a record or a
// reason, never a crash; a record read back from its own text is the same record. The typed
// lesson code and numbers that come with the same bytes as text: a code has one canonical
// form that is its own, and a number the program writes out in full reads back as written.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "shell/base/lesson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const auto record = lesson::LessonRecord::FromJson(bytes, &error);
    if (record) {
        QString again;
        const auto back = lesson::LessonRecord::FromJson(record->ToJson(), &again);
        if (!back || !(*back == *record)) std::abort();
    } else if (error.isEmpty()) {
        std::abort();
    }

    const QString text = QString::fromUtf8(bytes);
    if (const auto code = lesson::NormalizeCode(text)) {
        if (code->size() < 3 || code->size() > 16 || lesson::NormalizeCode(*code) != *code)
            std::abort();
    }
    // Past 18 significant digits the program writes a number with an exponent, as the stand's
    // read-outs do; below 10^15 every number with three places is written out in full.
    if (const auto number = lesson::ParseNumber(text); number && std::fabs(*number) < 1e15L) {
        const QString written = lesson::NumberText(*number, 3);
        const auto read = lesson::ParseNumber(written);
        if (!read || lesson::NumberText(*read, 3) != written) std::abort();
    }
    return 0;
}
