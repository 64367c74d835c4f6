/*
 * Fetches a subtitle address once and turns the answer into a track. Load starts the request and
 * OnFinished judges the reply; failure and success both end in Resolve, which settles the state
 * and then emits Resolved.
 */
#include "platform/media/TimedTextSource.h"

#include "platform/system/Timing.h"
#include "platform/system/WebAddress.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

TimedTextSource* TimedTextSource::CreateFromUri(const QUrl& address, const QString& defaultLanguage, QObject* parent)
{
    return new TimedTextSource(address, defaultLanguage, parent);
}

TimedTextSource::TimedTextSource(QUrl address, QString defaultLanguage, QObject* parent)
    : QObject(parent), _address(std::move(address)), _defaultLanguage(std::move(defaultLanguage))
{
}

void TimedTextSource::Load(QNetworkAccessManager& network)
{
    // A failed source counts as resolved too, so it is not fetched again.
    if (_loading || _resolved)
        return;
    _loading = true;
    if (!WebAddress::IsWebAddress(_address)) {
        // Reported from the event loop, as a fetch would be.
        QTimer::singleShot(0, this, [this] { Resolve(nullptr, QStringLiteral("Not a web address")); });
        return;
    }
    QNetworkRequest request(_address);
    request.setTransferTimeout(static_cast<int>(Timing::Scaled(FETCH_TIMEOUT).count()));
    QNetworkReply* reply = network.get(request);
    // Destroying the source then also destroys a reply still under way.
    reply->setParent(this);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { OnFinished(reply); });
}

void TimedTextSource::OnFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        Resolve(nullptr, reply->errorString());
        return;
    }
    // The default language serves as both label and language; the track becomes a child of this
    // source.
    Resolve(new TimedMetadataTrack(_defaultLanguage, _defaultLanguage, SrtParser::Parse(reply->readAll()), this),
            QString());
}

void TimedTextSource::Resolve(TimedMetadataTrack* track, const QString& error)
{
    // The state is settled before the signal, so a slot already sees IsResolved and Track.
    _loading = false;
    _resolved = true;
    _track = track;
    emit Resolved(track, error);
}
