#pragma once
// Shared helpers of the widget tests: the error-box recorder and event pumping.
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include "app.h"

// Replaces the application's error box for its lifetime and keeps every message shown.
class ErrorBoxRecorder {
public:
    ErrorBoxRecorder() {
        previous_ = Application().ShowErrorBox;
        Application().ShowErrorBox = [this](const QString& caption, const QString& text) {
            captions.append(caption);
            texts.append(text);
        };
    }
    ~ErrorBoxRecorder() { Application().ShowErrorBox = previous_; }
    ErrorBoxRecorder(const ErrorBoxRecorder&) = delete;
    ErrorBoxRecorder& operator=(const ErrorBoxRecorder&) = delete;

    QStringList captions;
    QStringList texts;

private:
    std::function<void(const QString&, const QString&)> previous_;
};
