#pragma once
// Signs in through a web page in a window of its own: AuthenticateAsync(start, end) shows
// `start` in a modal window and completes with Success and the address reached at the first
// navigation request (a redirect included) that begins with `end`, ignoring scheme and port;
// that navigation is stopped and never loaded. A load that fails with an HTTP status
// completes with ErrorHttp and the status; closing the window, UserCancel. The window's
// profile is off the record and goes with the window.
//
// The application uses the real window; a test installs a FakeWebAuthenticationBroker.
#include <QList>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>
#include <utility>

enum class WebAuthenticationStatus
{
    Success = 0,
    UserCancel = 1,
    ErrorHttp = 2
};

struct WebAuthenticationResult
{
    QString ResponseData;
    WebAuthenticationStatus ResponseStatus = WebAuthenticationStatus::UserCancel;
    quint32 ResponseErrorDetail = 0;
};

class WebAuthenticationBroker
{
public:
    virtual ~WebAuthenticationBroker() = default;

    static QCoro::Task<WebAuthenticationResult> AuthenticateAsync(QUrl requestUri, QUrl callbackUri);

    // Whether `address` begins with `end`, scheme and port aside.
    static bool IsCallback(const QUrl& address, const QUrl& end);

    // Not owned; none restores the real window.
    static void SetCurrent(WebAuthenticationBroker* broker);

protected:
    virtual QCoro::Task<WebAuthenticationResult> Authenticate(QUrl requestUri, QUrl callbackUri);
};

class FakeWebAuthenticationBroker : public WebAuthenticationBroker
{
public:
    // Answered in order; an empty queue answers UserCancel.
    QList<WebAuthenticationResult> Results;
    QList<std::pair<QUrl, QUrl>> Calls;

protected:
    QCoro::Task<WebAuthenticationResult> Authenticate(QUrl requestUri, QUrl callbackUri) override;
};
