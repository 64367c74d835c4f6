/*
 * Counts nested requests and turns the first and the last into one Inhibit and one UnInhibit call
 * on the bus. The reply to Inhibit arrives asynchronously with a cookie, which is kept in a shared
 * Inhibition; whichever comes second, the reply or Lift, sends it back.
 */
#include "platform/media/DisplayRequest.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

// One inhibition on the bus. It outlives the DisplayRequest when the reply to Inhibit is still
// on its way, so that the cookie it brings is handed back.
struct DisplayRequest::Inhibition
{
    QDBusConnection Connection;
    bool Lifted = false;
    uint Cookie = 0;
    bool HasCookie = false;

    void UnInhibit()
    {
        if (!HasCookie)
            return;
        // Cleared first, so a cookie is handed back at most once.
        HasCookie = false;
        QDBusMessage message = QDBusMessage::createMethodCall(SERVICE, PATH, INTERFACE, QStringLiteral("UnInhibit"));
        message << Cookie;
        Connection.send(message);
    }
};

DisplayRequest::DisplayRequest(QDBusConnection connection, QObject* parent)
    : QObject(parent), _connection(std::move(connection))
{
}

DisplayRequest::~DisplayRequest()
{
    if (_count > 0)
        Lift();
}

void DisplayRequest::RequestActive()
{
    if (_count++ == 0)
        Inhibit();
}

void DisplayRequest::RequestRelease()
{
    // A surplus release is ignored; a negative count would keep the next request from inhibiting.
    if (_count == 0)
        return;
    if (--_count == 0)
        Lift();
}

void DisplayRequest::Inhibit()
{
    if (!_connection.isConnected())
        return;
    auto inhibition = std::make_shared<Inhibition>(Inhibition{_connection});
    _inhibition = inhibition;
    QDBusMessage message = QDBusMessage::createMethodCall(SERVICE, PATH, INTERFACE, QStringLiteral("Inhibit"));
    message << APPLICATION << REASON;
    auto* watcher = new QDBusPendingCallWatcher(_connection.asyncCall(message));
    // The watcher is its own context and the lambda shares the Inhibition, so the reply is handled
    // even after the DisplayRequest is gone.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [inhibition](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<uint> reply = *call;
        if (reply.isError())
            return;
        inhibition->Cookie = reply.value();
        inhibition->HasCookie = true;
        if (inhibition->Lifted)
            inhibition->UnInhibit();
    });
}

void DisplayRequest::Lift()
{
    if (!_inhibition)
        return;
    _inhibition->Lifted = true;
    _inhibition->UnInhibit();
    _inhibition.reset();
}
