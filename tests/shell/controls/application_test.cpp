// The dispatcher and the default error box: the full-stop rule, the caption, and exceptions of
// any kind caught before they reach the event loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

#include "shell/controls/controls.h"
#include "test_support.h"

namespace {

TEST(ErrorBox, FullStopRuleAndCaption) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"'abc' is not a valid integer value", "'abc' is not a valid integer value."},
        {"ends with a digit 7", "ends with a digit 7."},
        {"already.", "already."},
        {"bang!", "bang!"},  // '!' comes before '.'
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ErrorBoxRecorder rec;
        Dispatch([&] { throw EConvertError(QString::fromUtf8(c.message)); });
        ASSERT_EQ(rec.texts.size(), 1);
        EXPECT_EQ(rec.texts[0], QString::fromUtf8(c.shown));
        EXPECT_EQ(rec.captions[0], Application().Title);
    }
}

TEST(ErrorBox, ForeignExceptionsAreCaughtToo) {
    ErrorBoxRecorder rec;
    Dispatch([] { throw std::runtime_error("boom"); });
    Dispatch([] { throw 42; });
    EXPECT_EQ(rec.texts.size(), 2);
}

}  // namespace
