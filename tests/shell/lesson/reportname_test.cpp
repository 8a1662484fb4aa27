// The report's file name: the pupil's name, typed by anyone, can never lead the file out of the
// folder it is saved in, name a device on Windows, hide it, or make a name a file system or a
// browser's download refuses; what is a name in it stays readable.
#include <gtest/gtest.h>

#include <QDate>
#include <QRegularExpression>

#include "shell/lesson/report.h"

namespace {

struct NameCase {
    const char* what;
    QString pupil;
    QString expected;  // the pupil's part of the name
};

TEST(ReportFileName, ThePupilsNameMadeSafe) {
    const QString letters200 = QStringLiteral("Щ").repeated(200);
    const NameCase cases[] = {
        {"a name and a surname", QStringLiteral("Иванов Иван"), QStringLiteral("Иванов_Иван")},
        {"a hyphen inside the name stays", QStringLiteral("Анна-Мария"),
         QStringLiteral("Анна-Мария")},
        {"a climb out of the folder", QStringLiteral("../../etc/passwd"),
         QStringLiteral("etc_passwd")},
        {"Windows' separators and drive", QStringLiteral("C:\\Windows\\win.ini"),
         QStringLiteral("C_Windows_win_ini")},
        {"Windows' reserved signs", QStringLiteral("a<b>c:d\"e/f\\g|h?i*j"),
         QStringLiteral("a_b_c_d_e_f_g_h_i_j")},
        {"a device name of Windows is only a part", QStringLiteral("CON"), QStringLiteral("CON")},
        {"control characters", QStringLiteral("Пётр\tИванов\n\x01"), QStringLiteral("Пётр_Иванов")},
        {"a leading dot would hide the file", QStringLiteral(".hidden"), QStringLiteral("hidden")},
        {"a leading hyphen would be an option", QStringLiteral("-rf Петров"),
         QStringLiteral("rf_Петров")},
        {"runs of spaces are one", QStringLiteral("  Ёжиков   Пётр  "),
         QStringLiteral("Ёжиков_Пётр")},
        {"a letter typed as two code points is one", QStringLiteral("Сергеи") + QChar(0x0306),
         QStringLiteral("Сергей")},
        {"a sign outside the letters", QStringLiteral("Иван 😀"), QStringLiteral("Иван")},
        {"a name of 200 letters is cut", letters200, letters200.left(kMaxNamePart)},
        {"an empty name", QString(), QStringLiteral("ученик")},
        {"a name of signs only", QStringLiteral(" ./\\ "), QStringLiteral("ученик")},
    };
    const QRegularExpression unsafe(QStringLiteral("[<>:\"/\\\\|?*\\x00-\\x1f]"));
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name =
            ReportFileName(QStringLiteral("spectrolab"), c.pupil, QDate(2026, 12, 18));
        EXPECT_EQ(name, QStringLiteral("spectrolab-%1-2026-12-18.pdf").arg(c.expected));
        EXPECT_FALSE(unsafe.match(name).hasMatch()) << name.toStdString();
        EXPECT_LT(name.toUtf8().size(), 255);
    }
}

}  // namespace
