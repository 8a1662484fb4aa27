// The browser's lesson records: the page's local storage, one item a record. Where there is no
// local storage (node runs the tests) or the browser refuses it, nothing is kept and every save
// fails. Reading or writing the storage may throw (storage switched off, quota full): each
// function catches that and answers as if nothing were there.
#include <emscripten.h>

#include <QByteArray>
#include <QDateTime>

#include "shell/base/lessonstore.h"

#ifdef EM_JS_DEPS
EM_JS_DEPS(lessonstore, "$UTF8ToString,$stringToUTF8,$lengthBytesUTF8");
#endif

// The UTF-8 length of the item, -1 when there is none.
EM_JS(int, LessonItemLength, (const char* name), {
    try {
        if (typeof localStorage == "undefined") return -1;
        var value = localStorage.getItem(UTF8ToString(name));
        return value == null ? -1 : lengthBytesUTF8(value);
    } catch (e) {
        return -1;
    }
});

// The item's UTF-8 text into `buffer` of `size` bytes, the terminating zero included.
EM_JS(void, LessonItemCopy, (const char* name, char* buffer, int size), {
    try {
        var value = localStorage.getItem(UTF8ToString(name));
        if (value != null) stringToUTF8(value, buffer, size);
    } catch (e) {
    }
});

EM_JS(int, LessonItemSet, (const char* name, const char* value), {
    try {
        if (typeof localStorage == "undefined") return 0;
        localStorage.setItem(UTF8ToString(name), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

// Moved within JavaScript so that the damaged text is kept as it was, even where it is not
// valid UTF-16.
EM_JS(int, LessonItemMove, (const char* from, const char* to), {
    try {
        var value = localStorage.getItem(UTF8ToString(from));
        if (value == null) return 0;
        localStorage.setItem(UTF8ToString(to), value);
        localStorage.removeItem(UTF8ToString(from));
        return 1;
    } catch (e) {
        return 0;
    }
});

namespace lesson {
namespace {

QByteArray ItemName(const QString& key) {
    return QStringLiteral("labbenches.lesson.%1").arg(key).toUtf8();
}

std::optional<QByteArray> Item(const QByteArray& name) {
    const int length = LessonItemLength(name.constData());
    if (length < 0) return std::nullopt;
    QByteArray text(length + 1, '\0');
    LessonItemCopy(name.constData(), text.data(), length + 1);
    text.truncate(length);
    return text;
}

LoadOutcome PutAside(const QByteArray& name, const QString& why) {
    const QByteArray base =
        name + ".damaged-" +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")).toUtf8();
    QByteArray aside = base;
    for (int n = 2; LessonItemLength(aside.constData()) >= 0; ++n)
        aside = base + '-' + QByteArray::number(n);
    LoadOutcome outcome;
    outcome.state = LoadOutcome::State::Damaged;
    const QString found = why.left(1).toUpper() + why.mid(1);
    outcome.message =
        LessonItemMove(name.constData(), aside.constData())
            ? QStringLiteral(
                  "%1. Запись отложена в хранилище браузера под именем %2. Урок начат "
                  "заново.")
                  .arg(found, QString::fromUtf8(aside))
            : QStringLiteral("%1. Отложить запись не удалось. Урок начат заново.").arg(found);
    return outcome;
}

}  // namespace

LoadOutcome LoadRecord(const QString& key) {
    const QByteArray name = ItemName(key);
    const auto json = Item(name);
    if (!json) return {};
    QString error;
    auto record = LessonRecord::FromJson(*json, &error);
    if (!record) return PutAside(name, error);
    if (RecordKey(record->stand, record->code, record->pupil, record->group, record->variant) !=
        key)
        return PutAside(name, QStringLiteral("в записи работа другого ученика или урока"));
    LoadOutcome outcome;
    outcome.state = LoadOutcome::State::Loaded;
    outcome.record = *std::move(record);
    return outcome;
}

// One setItem replaces the item whole or leaves it as it was.
bool SaveRecord(const QString& key, const LessonRecord& record, QString* error) {
    if (LessonItemSet(ItemName(key).constData(), record.ToJson().constData())) return true;
    if (error) {
        *error =
            QStringLiteral("Работа не сохранена: хранилище браузера недоступно или переполнено.");
    }
    return false;
}

QString RecordFolder() {
    return {};
}

void SetRecordFolderForTests(const QString&) {}

}  // namespace lesson
