// The application title from the program's file name: cut at the first full stop, every letter
// after the first in lower case.
#include <gtest/gtest.h>

#include "shell/base/apptitle.h"

namespace {

TEST(ApplicationTitle, CutAtTheFirstFullStopAndLowerCasedAfterTheFirstLetter) {
    const struct {
        const char* file;
        const char* title;
    } cases[] = {
        {"spectrolab", "spectrolab"},
        {"focuslab", "focuslab"},
        {"SPECTROLAB.EXE", "Spectrolab"},
        {"FocusLab.exe", "Focuslab"},
        {"shell_tests", "shell_tests"},
        {"lab.v2.exe", "lab"},  // only up to the first full stop
        {"LAB.V2.EXE", "Lab"},
        {"aBC", "abc"},  // the first letter is kept as it is
        {"Q", "Q"},      // one letter: nothing to lower
        {"Q.EXE", "Q"},
        {".hidden", ""},  // a leading full stop leaves nothing
        {"", ""},
        {"ЛИНЗА.EXE", "Линза"},  // Cyrillic lower-cased too
        {"Спектр_2.exe", "Спектр_2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(ApplicationTitleOf(QString::fromUtf8(c.file)), QString::fromUtf8(c.title));
    }
}

}  // namespace
