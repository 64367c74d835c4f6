#pragma once
// The service's in-memory state: the school with its users and libraries, as the seed
// files give them and the handlers change them. Records are kept as JSON objects with the
// keys the service sends, so handlers can answer with them directly.
// Access it only inside a handler or under FakeService::LockState().
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

struct FakeSchool
{
    QJsonObject school;
    QList<QJsonObject> users;
    QList<QJsonObject> libraries;
    // Seed sections that no member above takes, by section name.
    QMap<QString, QJsonValue> sections;

    // By "Username", ignoring case as sign-in names are.
    QJsonObject* FindUser(const QString& userName);
    const QJsonObject* FindUser(const QString& userName) const;
    QJsonObject* FindLibrary(const QUuid& id);
    const QJsonObject* FindLibrary(const QUuid& id) const;
};
