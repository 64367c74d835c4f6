#pragma once
// File extension (with its leading dot) to MIME type, list icon and file-type text.
#include "core/UtilityFuncs.h"

#include <QHash>
#include <QString>

class UtilityFuncs::MIMEAssistant
{
public:
    // Lower-case extension to MIME type.
    static const QHash<QString, QString>& MIMETypesDictionary();
    // Lower-case extension to the icon asset of a downloadable file.
    static const QHash<QString, QString>& ExtensionToImage();
    // Lower-case extension to a short file-type text.
    static const QHash<QString, QString>& ExtensionToFileType();

    static constexpr const char* GENERIC_FILE_IMAGE = "Assets/genericfile-icon.png";

    // Each lookup requires a text: a null one throws ArgumentNullException.
    // Lower-cased; empty or unknown gives the empty text.
    static QString GetMIMEType(const QString& extension);
    // Lower-cased; unknown (or empty) gives GENERIC_FILE_IMAGE.
    static QString GetImageForFileExtension(const QString& extension);
    // As given, without folding case; unknown gives the extension followed by " file".
    static QString GetFileTypeForFileExtension(const QString& extension);
};
