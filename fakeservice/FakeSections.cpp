/*
 * Treats each named section as a JSON array inside the school's state. Reads hand out copies, so a
 * change takes effect only once it is written back with SetObjects or Append.
 */
#include "fakeservice/FakeSections.h"

QList<QJsonObject> FakeSections::Objects(const FakeSchool& school, const QString& name)
{
    QList<QJsonObject> objects;
    const QJsonArray array = school.sections.value(name).toArray();
    for (const QJsonValue& value : array) {
        // Skips elements that are not objects, so writing the list back with SetObjects leaves
        // them out.
        if (value.isObject())
            objects.append(value.toObject());
    }
    return objects;
}

void FakeSections::SetObjects(FakeSchool& school, const QString& name, const QList<QJsonObject>& objects)
{
    QJsonArray array;
    for (const QJsonObject& object : objects)
        array.append(object);
    school.sections.insert(name, array);
}

void FakeSections::Append(FakeSchool& school, const QString& name, const QJsonObject& object)
{
    // A section that is absent or not an array reads as an empty one, so the first Append creates
    // it.
    QJsonArray array = school.sections.value(name).toArray();
    array.append(object);
    school.sections.insert(name, array);
}

void FakeSections::Error(FakeResponse& response, int status, const QString& message)
{
    response.SetStatus(status);
    response.SetJson(QJsonObject{{QStringLiteral("Message"), message}});
}

bool FakeSections::IsRegion(const QString& code)
{
    static const QStringList regions{QStringLiteral("AU"), QStringLiteral("NZ"), QStringLiteral("GB"),
                                     QStringLiteral("ZA")};
    return regions.contains(code);
}

QJsonObject FakeSections::Without(QJsonObject record, const QStringList& keys)
{
    for (const QString& key : keys)
        record.remove(key);
    return record;
}
