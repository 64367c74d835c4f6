/*
 * Maps a user name to one folder name and back, and finds, tests or creates that folder inside the
 * local folder. FolderName is the step the others rest on: UserName decodes and then encodes again
 * to prove the form, while PathOf and OpenOrCreate put its result behind the canonical local
 * folder. No state is kept between calls; those that need the local folder resolve it anew and
 * throw when that fails.
 */
#include "core/UserFolders.h"

#include "platform/storage/ApplicationData.h"
#include "platform/system/Errors.h"

#include <QDir>
#include <QFileInfo>
#include <cctype>

namespace {

bool IsControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// The percent sign must itself be encoded, or "a/b" and "a%2Fb" would share a folder; the second
// becomes "a%252Fb".
bool MustEncode(char32_t c)
{
    return c == U'%' || c == U'/' || c == U'\\' || IsControl(c);
}

void AppendEncoded(QString& out, const QString& character)
{
    static const char HEX[] = "0123456789ABCDEF";
    for (const char byte : character.toUtf8()) {
        // Without the cast a byte above 0x7F could be negative and index before HEX. U+0085 is the
        // bytes C2 85 and gives "%C2%85".
        const auto value = static_cast<unsigned char>(byte);
        out += QLatin1Char('%');
        out += QLatin1Char(HEX[value >> 4]);
        out += QLatin1Char(HEX[value & 0xF]);
    }
}

// An unpaired surrogate has no UTF-8 form, so names that differ only there could end up with one
// folder name.
bool IsValidUnicode(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

QString CanonicalLocalFolder()
{
    const QString localFolder = ApplicationData::Current().LocalFolder();
    // Resolves links in the local folder's own path, so that the comparison in OpenOrCreate is
    // decided by the user's item alone.
    const QString canonical = QFileInfo(localFolder).canonicalFilePath();
    if (canonical.isEmpty())
        throw InvalidOperationException(
            QStringLiteral("The local folder %1 cannot be opened.").arg(localFolder));
    return canonical;
}

} // namespace

QString UserFolders::FolderName(const QString& userName)
{
    if (userName.isEmpty())
        throw ArgumentException(QStringLiteral("A user folder needs a user name; the name is empty."),
                                QStringLiteral("userName"));
    if (!IsValidUnicode(userName))
        throw ArgumentException(QStringLiteral("The user name is not valid Unicode text."),
                                QStringLiteral("userName"));
    if (userName == QLatin1String("."))
        return QStringLiteral("%2E");
    if (userName == QLatin1String(".."))
        return QStringLiteral("%2E%2E");

    QString folderName;
    folderName.reserve(userName.size());
    for (qsizetype i = 0; i < userName.size(); ++i) {
        // The Unicode check guarantees the low half, so each character taken here is one whole
        // code point.
        const bool pair = userName.at(i).isHighSurrogate();
        const QString character = userName.mid(i, pair ? 2 : 1);
        if (pair)
            ++i;
        if (MustEncode(character.toUcs4().constFirst()))
            AppendEncoded(folderName, character);
        else
            folderName += character;
    }
    // Measured after encoding: 100 slashes take 300 bytes and are refused.
    if (folderName.toUtf8().size() > MAX_FOLDER_NAME_BYTES)
        throw ArgumentException(
            QStringLiteral("The user name is too long to name a folder (%1 bytes at most once encoded).")
                .arg(MAX_FOLDER_NAME_BYTES),
            QStringLiteral("userName"));
    return folderName;
}

std::optional<QString> UserFolders::UserName(const QString& folderName)
{
    const QByteArray bytes = folderName.toUtf8();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) != '%')
            continue;
        // The decoder reports no malformed escape, so "50%2" has to be turned away here.
        if (i + 2 >= bytes.size() || !isxdigit(static_cast<unsigned char>(bytes.at(i + 1))) ||
            !isxdigit(static_cast<unsigned char>(bytes.at(i + 2))))
            return std::nullopt;
        i += 2;
    }
    const QByteArray decoded = QByteArray::fromPercentEncoding(bytes);
    const QString userName = QString::fromUtf8(decoded);
    // Only the one form FolderName gives counts: "%41" or a lower-case escape is no user's folder.
    try {
        // The first test catches bytes that are not UTF-8, such as "%FF"; the second catches every
        // other spelling.
        if (userName.toUtf8() != decoded || FolderName(userName) != folderName)
            return std::nullopt;
    } catch (const ArgumentException&) {
        return std::nullopt;
    }
    return userName;
}

QString UserFolders::PathOf(const QString& userName)
{
    const QString folderName = FolderName(userName);
    return QDir(CanonicalLocalFolder()).filePath(folderName);
}

bool UserFolders::ItemExists(const QString& userName)
{
    const QFileInfo item(PathOf(userName));
    // exists() follows links and is false for a dangling one, which still occupies the name.
    return item.exists() || item.isSymLink();
}

QString UserFolders::OpenOrCreate(const QString& userName)
{
    const QString localFolder = CanonicalLocalFolder();
    const QString folderName = FolderName(userName);
    const QString path = QDir(localFolder).filePath(folderName);

    QFileInfo item(path);
    if (!item.exists() && !item.isSymLink()) {
        // mkdir also fails when the folder appeared since the test, for instance made by another
        // process; that folder is accepted.
        if (!QDir(localFolder).mkdir(folderName) && !QFileInfo(path).isDir())
            throw InvalidOperationException(QStringLiteral("The folder %1 could not be created.").arg(path));
        item = QFileInfo(path);
    }
    // Tested before isDir(), which would follow a link and accept its target.
    if (item.isSymLink() || item.canonicalFilePath() != path)
        throw InvalidOperationException(
            QStringLiteral("The item %1 leads outside the local folder; it is not used as a user folder.")
                .arg(path));
    if (!item.isDir())
        throw InvalidOperationException(
            QStringLiteral("A file named %1 is in the local folder where the user's folder belongs.")
                .arg(folderName));
    return path;
}
