/*
 * Builds the starting state from a folder of JSON files. Load puts the files in a fixed order and
 * passes each to Apply, which adds to one FakeSchool, so repeats are caught across files as well
 * as within one. A problem in a file goes through Fail, which throws std::runtime_error naming the
 * file. Load then returns no school, but a caller of Apply may be left with one that holds part of
 * the file.
 */
#include "fakeservice/core/FakeSeed.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <stdexcept>

namespace {

// Never returns, so the code after a failed check can count on good input without an else branch.
[[noreturn]] void Fail(const QString& fileName, const QString& what)
{
    throw std::runtime_error(QStringLiteral("seed file %1: %2").arg(fileName, what).toStdString());
}

void RequireText(const QJsonObject& record, const QString& key, const QString& where, const QString& fileName)
{
    // A missing key reads as undefined, which is not a string, so absent, wrongly typed and empty
    // values all fail alike. The place is part of the message, as in: Users[0] has no text
    // "Password".
    if (!record.value(key).isString() || record.value(key).toString().isEmpty())
        Fail(fileName, QStringLiteral("%1 has no text \"%2\"").arg(where, key));
}

void RequireGuid(const QJsonObject& record, const QString& key, const QString& where, const QString& fileName)
{
    // A missing key, a value that is not a string and unreadable text all end up as a null GUID,
    // so one test covers them.
    if (QUuid::fromString(record.value(key).toString()).isNull())
        Fail(fileName, QStringLiteral("%1 has no GUID \"%2\"").arg(where, key));
}

// Checks the whole array before returning, so one bad element stops the section before any of its
// records is added.
QList<QJsonObject> Records(const QJsonValue& value, const QString& section, const QString& fileName)
{
    if (!value.isArray())
        Fail(fileName, QStringLiteral("\"%1\" is not an array").arg(section));
    QList<QJsonObject> records;
    const QJsonArray array = value.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!array[i].isObject())
            Fail(fileName, QStringLiteral("\"%1\"[%2] is not an object").arg(section).arg(i));
        records.append(array[i].toObject());
    }
    return records;
}

} // namespace

QString FakeSeed::DefaultFolder()
{
    // The macro has to be a string literal, as QStringLiteral takes nothing else; the folder is
    // therefore fixed when the code is built.
    return QStringLiteral(FAKESERVICE_SEED_DIR);
}

FakeSchool FakeSeed::Load(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        throw std::runtime_error(QStringLiteral("seed folder %1 does not exist").arg(folder).toStdString());
    // Each endpoint family keeps its seed file in a folder of its own; the order is by file
    // name, whichever folder a file is in, so that it does not hang on the layout.
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    // The iterator promises no order, and the order decides how records line up in the lists and
    // which file is blamed for a repeat. "b/10.json" comes before "a/20.json", as file names are
    // compared first; the full path only settles equal names.
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        const QString nameA = QFileInfo(a).fileName();
        const QString nameB = QFileInfo(b).fileName();
        return nameA != nameB ? nameA < nameB : a < b;
    });
    FakeSchool school;
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            Fail(file.fileName(), file.errorString());
        Apply(file.readAll(), file.fileName(), school);
    }
    return school;
}

void FakeSeed::Apply(const QByteArray& json, const QString& fileName, FakeSchool& school)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Must come before the test for an object: a failed parse also gives a document without one,
    // and the message would lose the cause and offset.
    if (error.error != QJsonParseError::NoError)
        Fail(fileName, QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset));
    if (!document.isObject())
        Fail(fileName, QStringLiteral("the top level is not an object"));
    const QJsonObject root = document.object();
    // Each branch reads only its own section, so the order of sections within a file does not
    // matter.
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QString section = it.key();
        if (section == QLatin1String("School")) {
            if (!it->isObject())
                Fail(fileName, QStringLiteral("\"School\" is not an object"));
            // Not empty means already given: an earlier empty object could not have got past the
            // "Id" check below.
            if (!school.school.isEmpty())
                Fail(fileName, QStringLiteral("a school is already given by an earlier file"));
            school.school = it->toObject();
            RequireGuid(school.school, QStringLiteral("Id"), section, fileName);
            RequireText(school.school, QStringLiteral("Name"), section, fileName);
        } else if (section == QLatin1String("Users")) {
            const auto users = Records(*it, section, fileName);
            for (qsizetype i = 0; i < users.size(); ++i) {
                const QString where = QStringLiteral("Users[%1]").arg(i);
                RequireText(users[i], QStringLiteral("Username"), where, fileName);
                RequireText(users[i], QStringLiteral("Password"), where, fileName);
                // Looks in the school built so far, including users just appended from this array.
                // Case is ignored, so "Anna" and "anna" count as a repeat. The text check above
                // has to come first, so that a missing name is reported as such.
                if (school.FindUser(users[i].value(QLatin1String("Username")).toString()))
                    Fail(fileName, QStringLiteral("%1 repeats a user name").arg(where));
                school.users.append(users[i]);
            }
        } else if (section == QLatin1String("Libraries")) {
            const auto libraries = Records(*it, section, fileName);
            for (qsizetype i = 0; i < libraries.size(); ++i) {
                const QString where = QStringLiteral("Libraries[%1]").arg(i);
                RequireGuid(libraries[i], QStringLiteral("Id"), where, fileName);
                RequireText(libraries[i], QStringLiteral("Name"), where, fileName);
                // Also compares with libraries from earlier files. RequireGuid has run by now, so
                // two unreadable ids are never mistaken for a repeat.
                if (school.FindLibrary(QUuid::fromString(libraries[i].value(QLatin1String("Id")).toString())))
                    Fail(fileName, QStringLiteral("%1 repeats a library id").arg(where));
                school.libraries.append(libraries[i]);
            }
        } else {
            // Users and libraries from several files add up, but another section is kept as one
            // value, and insert would silently replace the earlier one. Its content is not checked
            // here, so whoever reads the section must expect any JSON type.
            if (school.sections.contains(section))
                Fail(fileName,
                     QStringLiteral("section \"%1\" is already given by an earlier file").arg(section));
            school.sections.insert(section, *it);
        }
    }
}
