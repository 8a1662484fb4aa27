#pragma once
// The shell's exceptions. Every event a control raises reaches stand code through
// TApplication::Dispatch, which catches Exception and shows the default error box.
#include <QByteArray>
#include <QString>
#include <exception>

class Exception : public std::exception {
public:
    explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString& Message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// A text that is not a number of the asked kind.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Canvas of an image whose picture is not a bitmap.
class EInvalidGraphicOperation : public Exception {
public:
    using Exception::Exception;
};
