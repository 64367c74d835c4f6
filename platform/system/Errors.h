#pragma once
// The failure kinds that cross layers. Everything that waits reports failure by throwing
// one of these through co_await; handlers catch them by kind.
#include <QString>
#include <exception>
#include <optional>

class Exception : public std::exception
{
public:
    explicit Exception(QString message) : _message(std::move(message)), _utf8(_message.toUtf8()) {}
    const char* what() const noexcept override { return _utf8.constData(); }
    const QString& Message() const noexcept { return _message; }

private:
    QString _message;
    QByteArray _utf8;
};

// A network failure (no status) or an answer outside 200..299.
class HttpRequestException : public Exception
{
public:
    explicit HttpRequestException(QString message, std::optional<int> status = std::nullopt,
                                  QString reasonPhrase = {})
        : Exception(std::move(message)), _status(status), _reason(std::move(reasonPhrase))
    {
    }
    static HttpRequestException FromStatus(int status, const QString& reasonPhrase)
    {
        return HttpRequestException(
            QStringLiteral("Response status code does not indicate success: %1 (%2).").arg(status).arg(reasonPhrase),
            status, reasonPhrase);
    }
    std::optional<int> StatusCode() const noexcept { return _status; }
    const QString& ReasonPhrase() const noexcept { return _reason; }

private:
    std::optional<int> _status;
    QString _reason;
};

class UnauthorizedAccessException : public Exception
{
public:
    explicit UnauthorizedAccessException(QString message = QStringLiteral("Attempted to perform an unauthorized operation."))
        : Exception(std::move(message))
    {
    }
};

// A caller's cancellation or a client's own time-out.
class OperationCanceledException : public Exception
{
public:
    explicit OperationCanceledException(QString message = QStringLiteral("The operation was canceled."))
        : Exception(std::move(message))
    {
    }
};

// JSON text that does not parse, or a value of the wrong kind for its property.
class JsonException : public Exception
{
public:
    using Exception::Exception;
};

class InvalidOperationException : public Exception
{
public:
    using Exception::Exception;
};

class ArgumentException : public Exception
{
public:
    ArgumentException(QString message, QString paramName = {})
        : Exception(std::move(message)), _paramName(std::move(paramName))
    {
    }
    const QString& ParamName() const noexcept { return _paramName; }

private:
    QString _paramName;
};

class ArgumentNullException : public ArgumentException
{
public:
    explicit ArgumentNullException(QString paramName, QString message = {})
        : ArgumentException(message.isEmpty() ? QStringLiteral("Value cannot be null. (Parameter '%1')").arg(paramName)
                                              : message,
                            paramName)
    {
    }
};

class FormatException : public Exception
{
public:
    using Exception::Exception;
};

class NotSupportedException : public Exception
{
public:
    explicit NotSupportedException(QString message = QStringLiteral("Specified method is not supported."))
        : Exception(std::move(message))
    {
    }
};

class NullReferenceException : public Exception
{
public:
    explicit NullReferenceException(QString message = QStringLiteral("Object reference not set to an instance of an object."))
        : Exception(std::move(message))
    {
    }
};

class ObjectDisposedException : public InvalidOperationException
{
public:
    explicit ObjectDisposedException(QString objectName)
        : InvalidOperationException(QStringLiteral("Cannot access a disposed object. Object name: '%1'.").arg(objectName))
    {
    }
};

// A file that cannot be opened, read or written.
class IOException : public Exception
{
public:
    using Exception::Exception;
};

class NotImplementedException : public Exception
{
public:
    explicit NotImplementedException(QString message = QStringLiteral("The method or operation is not implemented."))
        : Exception(std::move(message))
    {
    }
};

// A value of another type where a cast to one type was asked for.
class InvalidCastException : public Exception
{
public:
    explicit InvalidCastException(QString message = QStringLiteral("Specified cast is not valid."))
        : Exception(std::move(message))
    {
    }
};

// The text of whatever was thrown, for logs and "Crash" events.
QString DescribeException(std::exception_ptr error);
