#pragma once
// Reading and writing the school's named sections (seed data and the state the endpoints
// keep beside it), and the error answers the endpoints share. Hold the state lock.
#include "fakeservice/FakeResponse.h"
#include "fakeservice/FakeSchool.h"

#include <QJsonArray>
#include <QJsonObject>

class FakeSections
{
public:
    // The section as an array of objects; empty when absent.
    static QList<QJsonObject> Objects(const FakeSchool& school, const QString& name);
    static void SetObjects(FakeSchool& school, const QString& name, const QList<QJsonObject>& objects);
    static void Append(FakeSchool& school, const QString& name, const QJsonObject& object);

    // {"Message": message} with the status, as the service's API errors look.
    static void Error(FakeResponse& response, int status, const QString& message);
    // A region code the service knows: "AU", "NZ", "GB" or "ZA".
    static bool IsRegion(const QString& code);
    // The record without the keys that only the service keeps.
    static QJsonObject Without(QJsonObject record, const QStringList& keys);
};
