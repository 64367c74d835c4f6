// The desktop's media controls over MPRIS, seen from another client of a session bus of the
// test's own, while a media element plays a clip from the local service.
#include "fakeservice/media/FakeMediaLibrary.h"
#include "platform/media/MediaElement.h"
#include "platform/media/SystemMediaTransportControls.h"
#include "tests/support/MediaCheck.h"
#include "tests/support/ServiceTestBed.h"
#include "tests/support/TestSessionBus.h"
#include "tests/support/TestSupport.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QtTest>

// This process holds both ends: the element with its controls, and the observer that talks to them
// over the bus. A blocking call from the observer to the controls would wait for an answer that
// its own thread has to give.
class tst_Mpris : public QObject
{
    Q_OBJECT

private:
    // Declared before the bed, and so destroyed after it.
    TestSessionBus _bus;
    std::unique_ptr<ServiceTestBed> _bed;

    bool NameIsOnBus()
    {
        // This call does block, but it is answered by the bus daemon and not by this process, so
        // it cannot wait on itself.
        return _bus.Connect(QStringLiteral("observer"))
            .interface()
            ->isServiceRegistered(SystemMediaTransportControls::SERVICE_NAME)
            .value();
    }
    // Asked without blocking: this very process answers.
    QVariant Property(const QString& name)
    {
        QDBusMessage get = QDBusMessage::createMethodCall(
            SystemMediaTransportControls::SERVICE_NAME, SystemMediaTransportControls::OBJECT_PATH,
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << QStringLiteral("org.mpris.MediaPlayer2.Player") << name;
        QDBusPendingCall call = _bus.Connect(QStringLiteral("observer")).asyncCall(get);
        // qWaitFor keeps the event loop running, and in that loop the controls receive the request
        // and reply to it.
        if (!QTest::qWaitFor([&call] { return call.isFinished(); }, 5000))
            return {};
        const QDBusMessage reply = call.reply();
        // An error or an empty reply gives an invalid QVariant. It reads as an empty text, so a
        // QTRY_COMPARE around the call simply asks again.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        // Get returns its value wrapped in a D-Bus variant: the argument is first taken as a
        // QDBusVariant, then its content is taken out.
        return reply.arguments().constFirst().value<QDBusVariant>().variant();
    }
    void Call(const QString& method, const QVariantList& arguments = {})
    {
        // Sent without waiting (and without introspection): this very process answers.
        QDBusMessage call = QDBusMessage::createMethodCall(SystemMediaTransportControls::SERVICE_NAME,
                                                           SystemMediaTransportControls::OBJECT_PATH,
                                                           QStringLiteral("org.mpris.MediaPlayer2.Player"), method);
        call.setArguments(arguments);
        // send reports neither the method's result nor an error, so callers watch the element for
        // the effect.
        _bus.Connect(QStringLiteral("observer")).send(call);
    }

private slots:
    void initTestCase()
    {
        // The bus has to run before the first element gets a source, since the controls then take
        // their name on it.
        QVERIFY(_bus.Start());
        _bed = std::make_unique<ServiceTestBed>();
        FakeMediaLibrary::Serve(_bed->Service());
    }

    void controlsFollowTheElementWithASource()
    {
        // With no source set there is nothing to control, so the name must still be free.
        QVERIFY(!NameIsOnBus());
        MediaElement element;
        element.SetTitle(QStringLiteral("The Republic"));
        MediaPlaybackItem item(QUrl(_bed->Service().BaseUrl(FakeFamily::WebPlayer) + QStringLiteral("/media/") +
                                    FakeMediaLibrary::FileName(QStringLiteral("4b7e21c9d0a1"), 360,
                                                               FakeMediaLibrary::Source::Online)));
        element.SetPlaybackItem(&item);
        QTRY_VERIFY(NameIsOnBus());
        QVERIFY(MediaCheck::WaitForFrame(element));
        QTRY_COMPARE(element.CurrentState(), MediaElement::MediaElementState::Playing);
        QTRY_COMPARE(Property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
        QVariantMap metadata;
        // A map inside a variant arrives as an undecoded QDBusArgument and has to be streamed into
        // a QVariantMap before a key can be looked up.
        Property(QStringLiteral("Metadata")).value<QDBusArgument>() >> metadata;
        QCOMPARE(metadata.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("The Republic"));

        Call(QStringLiteral("PlayPause"));
        // Waiting for the element first lets the property be read just once below: by then it must
        // already agree.
        QTRY_COMPARE(element.CurrentState(), MediaElement::MediaElementState::Paused);
        QCOMPARE(Property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Paused"));
        // Back to the start (a seek before it stops there), then forward by 0.6 s.
        Call(QStringLiteral("Seek"), {QVariant::fromValue(qlonglong(-10000000))});
        // Offsets are in microseconds, so -10000000 asks for 10 s back. The element counts in
        // milliseconds and is paused, so the position stays near zero until the next seek.
        QTRY_VERIFY(element.Position().count() < 200);
        // 600000 microseconds are 600 ms, checked below with 100 ms of slack. The value is sent as
        // a qlonglong because MPRIS defines the offset as a 64-bit integer, and a plain int would
        // go out as another D-Bus type.
        Call(QStringLiteral("Seek"), {QVariant::fromValue(qlonglong(600000))});
        QTRY_VERIFY(element.Position().count() >= 500);
        // The same bound seen from the bus: 500 ms are 500000 microseconds.
        QVERIFY(Property(QStringLiteral("Position")).toLongLong() >= 500000);
        Call(QStringLiteral("PlayPause"));
        QTRY_COMPARE(element.CurrentState(), MediaElement::MediaElementState::Playing);
        // Unlike PlayPause, which switches between the two, Pause and Play each ask for one
        // definite state.
        Call(QStringLiteral("Pause"));
        QTRY_COMPARE(element.CurrentState(), MediaElement::MediaElementState::Paused);
        Call(QStringLiteral("Play"));
        QTRY_COMPARE(element.CurrentState(), MediaElement::MediaElementState::Playing);
        Call(QStringLiteral("Stop"));
        QTRY_COMPARE(element.CurrentState(), MediaElement::MediaElementState::Stopped);

        // Taking the source away must also give the bus name back, or desktops would go on showing
        // controls for nothing.
        element.SetPlaybackItem(nullptr);
        QTRY_VERIFY(!NameIsOnBus());
    }

    void theLastElementGivenASourceIsControlled()
    {
        // Held by pointer so that it can be destroyed in the middle of the test while the second
        // element lives on.
        auto first = std::make_unique<MediaElement>();
        MediaElement second;
        MediaPlaybackItem item(QUrl(_bed->Service().BaseUrl(FakeFamily::WebPlayer) + QStringLiteral("/media/") +
                                    FakeMediaLibrary::AUDIO_ONLY_CLIP));
        // A second item with the same address, so that each element has one of its own.
        MediaPlaybackItem other(item.Source());
        first->SetPlaybackItem(&item);
        second.SetPlaybackItem(&other);
        // The element that was given its source last takes over from the first, although the first
        // still has one.
        QCOMPARE(SystemMediaTransportControls::Current(), &second);
        // Another element going does not take the controls away.
        first.reset();
        QCOMPARE(SystemMediaTransportControls::Current(), &second);
        QVERIFY(NameIsOnBus());
        second.SetPlaybackItem(nullptr);
        // The first element is gone and the second has no source, so no element is left to
        // control.
        QCOMPARE(SystemMediaTransportControls::Current(), nullptr);
    }
};

QTEST_MAIN(tst_Mpris)
#include "tst_Mpris.moc"
