// Where the desktop keeps a pupil's record: the file round trip, damaged files put aside and
// never lost, a folder that cannot be written, and a save killed half-way.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>

#include "shell/base/lessonstore.h"

namespace lesson {
namespace {

constexpr char kKillFolderVariable[] = "LESSON_STORE_KILL_FOLDER";

LessonRecord Record(int tries) {
    LessonRecord r;
    r.stand = QStringLiteral("spectrolab");
    r.code = QStringLiteral("ФИЗ7A");
    r.pupil = QStringLiteral("Иванов Иван");
    r.group = QStringLiteral("9Б");
    r.variant = 7;
    r.rows = {{"1,5", "1", "1,79", "537"}, {"2", "2", "2,69", "538"}};
    r.answers = {"538", "2"};
    r.tries = tries;
    return r;
}

QString KeyOf(const LessonRecord& r) {
    return RecordKey(r.stand, r.code, r.pupil, r.group, r.variant);
}

// The two records the killed writer takes turns with: a short one and one of 1 MB, whose write
// lasts long enough to be caught under way.
LessonRecord KillRecord(int turn) {
    LessonRecord r = Record(1);
    if (turn % 2 == 1) r.conclusion = QString(1 << 19, u'ю');
    return r;
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class LessonStoreTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Not made yet: the first save makes it.
        folder_ = dir_.path() + "/lessons";
        SetRecordFolderForTests(folder_);
    }
    void TearDown() override { SetRecordFolderForTests(QString()); }

    QString PathOf(const QString& key) const { return folder_ + "/" + key + ".json"; }
    QStringList Files() const { return QDir(folder_).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir_;
    QString folder_;
};

TEST_F(LessonStoreTest, SavedRecordLoadsBackAndTheNextReplacesIt) {
    const QString key = KeyOf(Record(1));
    EXPECT_EQ(RecordFolder(), folder_);
    EXPECT_EQ(LoadRecord(key).state, LoadOutcome::State::None);

    for (const int tries : {1, 2}) {
        SCOPED_TRACE(tries);
        QString error;
        ASSERT_TRUE(SaveRecord(key, Record(tries), &error)) << error.toStdString();
        EXPECT_EQ(Bytes(PathOf(key)), Record(tries).ToJson());
        const LoadOutcome loaded = LoadRecord(key);
        ASSERT_EQ(loaded.state, LoadOutcome::State::Loaded) << loaded.message.toStdString();
        EXPECT_EQ(loaded.record, Record(tries));
        EXPECT_EQ(Files(), QStringList{key + ".json"}) << "no temporary file left behind";
    }
}

TEST_F(LessonStoreTest, DamagedRecordPutAsideAndReportedOnce) {
    const QString key = KeyOf(Record(1));
    LessonRecord otherPupil = Record(1);
    otherPupil.pupil = QStringLiteral("Петров Пётр");
    LessonRecord otherVariant = Record(1);
    otherVariant.variant = 8;
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"not JSON", "{\"format\": 1, \"bench\""},
        {"empty file", ""},
        {"JSON but no record", "{\"format\": 1}"},
        {"another pupil's record", otherPupil.ToJson()},
        {"another variant's record", otherVariant.ToJson()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir().mkpath(folder_));
        for (const QString& name : Files()) QFile::remove(folder_ + "/" + name);
        Write(PathOf(key), c.bytes);

        const LoadOutcome outcome = LoadRecord(key);
        ASSERT_EQ(outcome.state, LoadOutcome::State::Damaged);
        const QStringList files = Files();
        ASSERT_EQ(files.size(), 1) << files.join(' ').toStdString();
        EXPECT_TRUE(files[0].startsWith(key + ".json.damaged-")) << files[0].toStdString();
        EXPECT_EQ(Bytes(folder_ + "/" + files[0]), c.bytes) << "kept as it was";
        EXPECT_TRUE(outcome.message.contains(QDir::toNativeSeparators(folder_ + "/" + files[0])))
            << outcome.message.toStdString();
        EXPECT_EQ(LoadRecord(key).state, LoadOutcome::State::None);
    }
}

TEST_F(LessonStoreTest, TwoDamagedFilesFoundWithinASecondKeptApart) {
    const QString key = KeyOf(Record(1));
    ASSERT_TRUE(QDir().mkpath(folder_));
    const QByteArray first = "first damaged";
    const QByteArray second = "second damaged";
    Write(PathOf(key), first);
    ASSERT_EQ(LoadRecord(key).state, LoadOutcome::State::Damaged);
    Write(PathOf(key), second);
    ASSERT_EQ(LoadRecord(key).state, LoadOutcome::State::Damaged);

    EXPECT_EQ(LoadRecord(key).state, LoadOutcome::State::None) << "the second put aside too";
    const QStringList files = Files();
    ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
    for (const QString& file : files) EXPECT_TRUE(file.startsWith(key + ".json.damaged-"));
    QList<QByteArray> kept = {Bytes(folder_ + "/" + files[0]), Bytes(folder_ + "/" + files[1])};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (QList<QByteArray>{first, second}));
}

TEST_F(LessonStoreTest, SaveIntoAFolderThatCannotBeMadeFails) {
    // A plain file where the folder should be: refused even to root.
    Write(dir_.path() + "/plain", "not a folder");
    SetRecordFolderForTests(dir_.path() + "/plain/lessons");
    QString error;
    EXPECT_FALSE(SaveRecord(KeyOf(Record(1)), Record(1), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Работа не сохранена: "))) << error.toStdString();
    EXPECT_EQ(LoadRecord(KeyOf(Record(1))).state, LoadOutcome::State::None);
}

// Run by KillDuringSavingLeavesTheLastGoodRecord as a child of its own: saves the two kill
// records in turn, a line on stdout after each, until it is killed. It also ends when the
// parent is gone (the next line breaks the pipe) or after two minutes.
TEST(LessonStoreKill, DISABLED_WriterLoop) {
    const QString folder = qEnvironmentVariable(kKillFolderVariable);
    if (folder.isEmpty()) GTEST_SKIP() << "run by the kill test only";
    SetRecordFolderForTests(folder);
    const QString key = KeyOf(KillRecord(0));
    const QDeadlineTimer deadline(120000);
    for (int turn = 0; !deadline.hasExpired(); ++turn) {
        QString error;
        ASSERT_TRUE(SaveRecord(key, KillRecord(turn), &error)) << error.toStdString();
        std::printf("saved %d\n", turn);
        std::fflush(stdout);
    }
}

TEST_F(LessonStoreTest, KillDuringSavingLeavesTheLastGoodRecord) {
    // applicationFilePath needs an application object; gtest_main makes none.
    int argc = 1;
    char name[] = "lesson_tests";
    char* argv[] = {name, nullptr};
    std::optional<QCoreApplication> app;
    if (!QCoreApplication::instance()) app.emplace(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();

    const QString key = KeyOf(KillRecord(0));
    const QByteArray shortJson = KillRecord(0).ToJson();
    const QByteArray longJson = KillRecord(1).ToJson();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kKillFolderVariable, folder_);

    // A save is under way while the folder holds a file that is neither record whole (the
    // record itself half written, or whatever the save writes first); `least` bytes of it
    // written picks a later moment of the save.
    const auto saving = [&](qint64 least) {
        for (const QFileInfo& file : QDir(folder_).entryInfoList(QDir::Files)) {
            const bool whole = file.fileName() == key + ".json" &&
                               (file.size() == shortJson.size() || file.size() == longJson.size());
            if (!whole && file.size() >= least) return true;
        }
        return false;
    };

    for (int attempt = 0; attempt < 5; ++attempt) {
        SCOPED_TRACE(attempt);
        // What the last killed save left beside the record is not looked at again.
        for (const QString& file : Files()) {
            if (file != key + ".json") QFile::remove(folder_ + "/" + file);
        }
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(self, {"--gtest_also_run_disabled_tests",
                           "--gtest_filter=LessonStoreKill.DISABLED_WriterLoop"});
        ASSERT_TRUE(child.waitForStarted(30000));

        // After the first save there is a good record to keep.
        QByteArray output;
        const QDeadlineTimer started(60000);
        while (!output.contains("saved ") && child.state() == QProcess::Running &&
               !started.hasExpired()) {
            child.waitForReadyRead(100);
            output += child.readAllStandardOutput();
        }
        ASSERT_TRUE(output.contains("saved ")) << output.toStdString();

        // Killed inside a save, each attempt further into it; should no save be caught under
        // way within the watch, the kill falls between saves, which must keep the record too.
        const qint64 least = longJson.size() * attempt / 5;
        const QDeadlineTimer watch(20000);
        while (!watch.hasExpired() && child.state() == QProcess::Running && !saving(least)) {
        }
        child.kill();
        child.waitForFinished(30000);

        const QByteArray kept = Bytes(PathOf(key));
        EXPECT_TRUE(kept == shortJson || kept == longJson)
            << "a record of " << kept.size() << " bytes, neither of the saved ones";
        const LoadOutcome outcome = LoadRecord(key);
        ASSERT_EQ(outcome.state, LoadOutcome::State::Loaded) << outcome.message.toStdString();
        EXPECT_TRUE(outcome.record == KillRecord(0) || outcome.record == KillRecord(1));
    }
}

}  // namespace
}  // namespace lesson
