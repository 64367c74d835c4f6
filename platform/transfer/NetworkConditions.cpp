/*
 * Answers from a fixed override when one is set and otherwise from Qt's network information, and
 * emits Changed so that the engine schedules again.
 */
#include "platform/transfer/NetworkConditions.h"

#include <QNetworkInformation>

NetworkConditions& NetworkConditions::Instance()
{
    // Allocated and never deleted, so it outlives static destruction.
    static NetworkConditions* instance = new NetworkConditions;
    return *instance;
}

NetworkConditions::NetworkConditions()
{
    // Without a backend nothing is connected, and Changed comes only from the override calls.
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability) ||
        !QNetworkInformation::instance())
        return;
    QNetworkInformation* information = QNetworkInformation::instance();
    connect(information, &QNetworkInformation::reachabilityChanged, this, [this] {
        // System changes stay silent under an override, since the answers do not change.
        if (!_override)
            emit Changed();
    });
    connect(information, &QNetworkInformation::isMeteredChanged, this, [this] {
        if (!_override)
            emit Changed();
    });
}

bool NetworkConditions::IsOnline() const
{
    if (_override)
        return _override->online;
    const QNetworkInformation* information = QNetworkInformation::instance();
    // Unknown is not offline: a backend that cannot tell must not hold every transfer.
    return !information || information->reachability() != QNetworkInformation::Reachability::Disconnected;
}

bool NetworkConditions::IsMetered() const
{
    if (_override)
        return _override->metered;
    const QNetworkInformation* information = QNetworkInformation::instance();
    // A backend that cannot tell counts as unmetered.
    return information && information->supports(QNetworkInformation::Feature::Metered) &&
           information->isMetered();
}

void NetworkConditions::Override(bool online, bool metered)
{
    _override = Fixed{online, metered};
    emit Changed();
}

void NetworkConditions::ClearOverride()
{
    _override.reset();
    // Emitted because the system's answers may differ from the override just dropped.
    emit Changed();
}
