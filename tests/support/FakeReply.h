#pragma once
// What a test request brought back, read whole once the reply finished.
#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QString>

struct FakeReply
{
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorString;
    // 0 when no answer arrived.
    int status = 0;
    QByteArray reason;
    QList<QNetworkReply::RawHeaderPair> headers;
    QByteArray body;

    QByteArray Header(QByteArrayView name) const
    {
        for (const auto& header : headers) {
            if (name.compare(header.first, Qt::CaseInsensitive) == 0)
                return header.second;
        }
        return {};
    }
};
