#pragma once
// Where a pupil's lesson record is kept between starts: on the desktop a file in the user's data
// folder (<GenericDataLocation>/labbenches/lessons/<key>.json), written to a temporary file and
// renamed over the old one, so that a kill mid-save leaves the last good record; in the browser the
// page's local storage. One implementation file per kind of platform (lessonstore_desktop.cpp,
// lessonstore_web.cpp).
#include <QString>

#include "shell/base/lesson.h"

namespace lesson {

struct LoadOutcome {
    enum class State { None, Loaded, Damaged };
    State state = State::None;
    LessonRecord record;  // Loaded
    QString message;      // Damaged: one Russian line saying what was found and where it was put
};

// Reads the record kept under `key`. A damaged one (not a record, or another lesson's) is moved
// aside under a new name, never deleted, and reported; the lesson then starts afresh.
LoadOutcome LoadRecord(const QString& key);

// Keeps `record` under `key`, replacing the last one whole or not at all. false with a Russian
// `error` when it could not be written.
bool SaveRecord(const QString& key, const LessonRecord& record, QString* error);

// The folder the desktop keeps records in (empty in the browser); tests point it elsewhere.
QString RecordFolder();
void SetRecordFolderForTests(const QString& folder);

}  // namespace lesson
