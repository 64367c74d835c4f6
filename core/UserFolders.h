#pragma once
// The one mapping from a user name to the user's folder directly inside the application's
// local folder. That folder marks that the user has used this device before and holds the
// user's offline data (downloads, the uploads list, the stored curriculum learning areas);
// everything that opens a user folder goes through here.
//
// Names are encoded, not refused: a user name comes from the service, and refusing an odd
// one would shut that user out of offline storage. The encoding keeps ordinary names, such
// as e-mail addresses, byte for byte (so existing folders keep working) and is reversible,
// so two user names never share a folder:
//   - '%', '/', '\' and control characters (C0, DEL and C1) become '%' and two upper-case
//     hex digits per UTF-8 byte ("a/b" -> "a%2Fb", "50%" -> "50%25");
//   - the whole names "." and ".." become "%2E" and "%2E%2E".
// Refused (ArgumentException), since no folder name can stand for them: the null and the
// empty name, text that is not valid Unicode (an unpaired surrogate), and names whose folder
// name would be longer than MAX_FOLDER_NAME_BYTES.
//
// The resulting folder is checked to lie directly inside the local folder by comparing
// canonical paths, so an item planted under the name (a link leading elsewhere) is refused
// rather than followed.
#include <QString>
#include <optional>

class UserFolders
{
public:
    // The folder name of a user name. ArgumentException for the names it refuses.
    static QString FolderName(const QString& userName);
    // The user name that a folder name stands for; none when it is not the folder name of
    // any user name (not in the encoding's one form).
    static std::optional<QString> UserName(const QString& folderName);

    // The path of the user's folder inside the local folder, whether or not it exists.
    static QString PathOf(const QString& userName);
    // True when the local folder holds an item (folder, file or link) of the user's folder name.
    static bool ItemExists(const QString& userName);
    // Opens the user's folder, creating it when missing, and returns its path. An existing
    // folder is left unchanged. InvalidOperationException when a file holds the name, the
    // item leads outside the local folder, or the folder cannot be created.
    static QString OpenOrCreate(const QString& userName);

    // The longest folder name the file systems in use accept.
    static constexpr int MAX_FOLDER_NAME_BYTES = 255;
};
