// Main of every test executable: one QApplication on the offscreen platform for all cases.
#include <gtest/gtest.h>

#include <QApplication>

#include "shell/controls/application.h"
#include "shell/frame/fonts.h"
#include "shell/frame/labform.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // The tests see the fonts the programs draw with.
    PinLabFonts();
    QApplication app(argc, argv);
    InitLabApplication();
    // A test that forgets its recorder must not hang on a modal box.
    Application().ShowErrorBox = [](const QString& caption, const QString& text) {
        ADD_FAILURE() << "unexpected error box [" << caption.toStdString()
                      << "]: " << text.toStdString();
    };
    return RUN_ALL_TESTS();
}
