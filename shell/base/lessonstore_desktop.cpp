// The desktop's lesson records: one JSON file a record in the user's data folder.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include "shell/base/lessonstore.h"

namespace lesson {
namespace {

QString& FolderForTests() {
    static QString folder;
    return folder;
}

QString RecordPath(const QString& key) {
    return RecordFolder() + QStringLiteral("/") + key + QStringLiteral(".json");
}

// A name beside `path` that no file has yet; two damaged files found within one second each
// get their own.
QString AsideName(const QString& path) {
    const QString base = path + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    for (int n = 2; QFile::exists(name); ++n) name = base + QStringLiteral("-%1").arg(n);
    return name;
}

LoadOutcome PutAside(const QString& path, const QString& why) {
    LoadOutcome outcome;
    outcome.state = LoadOutcome::State::Damaged;
    const QString aside = AsideName(path);
    const QString found = why.left(1).toUpper() + why.mid(1);
    if (QFile::rename(path, aside)) {
        outcome.message = QStringLiteral("%1. Файл отложен: %2. Урок начат заново.")
                              .arg(found, QDir::toNativeSeparators(aside));
    } else {
        outcome.message = QStringLiteral("%1. Отложить файл %2 не удалось. Урок начат заново.")
                              .arg(found, QDir::toNativeSeparators(path));
    }
    return outcome;
}

}  // namespace

LoadOutcome LoadRecord(const QString& key) {
    const QString path = RecordPath(key);
    QFile file(path);
    if (!file.exists()) return {};
    if (!file.open(QIODevice::ReadOnly)) {
        return PutAside(path,
                        QStringLiteral("запись урока не читается (%1)").arg(file.errorString()));
    }
    const QByteArray json = file.readAll();
    file.close();
    QString error;
    auto record = LessonRecord::FromJson(json, &error);
    if (!record) return PutAside(path, error);
    // A file copied or renamed by hand may hold another pupil's or another lesson's work.
    if (RecordKey(record->stand, record->code, record->pupil, record->group, record->variant) !=
        key)
        return PutAside(path, QStringLiteral("в файле записана работа другого ученика или урока"));
    LoadOutcome outcome;
    outcome.state = LoadOutcome::State::Loaded;
    outcome.record = *std::move(record);
    return outcome;
}

// QSaveFile writes a temporary file beside the record and renames it over the record only once
// it is whole and flushed to disk.
bool SaveRecord(const QString& key, const LessonRecord& record, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error) *error = QStringLiteral("Работа не сохранена: ") + why;
        return false;
    };
    const QString folder = RecordFolder();
    if (!QDir().mkpath(folder)) {
        return fail(
            QStringLiteral("не удалось создать папку %1.").arg(QDir::toNativeSeparators(folder)));
    }
    const QString path = RecordPath(key);
    QSaveFile file(path);
    const QByteArray json = record.ToJson();
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit()) {
        return fail(QStringLiteral("не удалось записать файл %1 (%2).")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    return true;
}

QString RecordFolder() {
    if (!FolderForTests().isEmpty()) return FolderForTests();
    // One folder for both stands, whatever the program's name: ~/.local/share/labbenches/lessons
    // on Linux, %LOCALAPPDATA%\labbenches\lessons on Windows.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/labbenches/lessons");
}

void SetRecordFolderForTests(const QString& folder) {
    FolderForTests() = folder;
}

}  // namespace lesson
