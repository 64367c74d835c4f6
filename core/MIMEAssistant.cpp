/*
 * Answers three questions about a file extension: its MIME type, its list icon and a short text
 * naming its type. The data sits in three constant arrays, and Table turns each into a QHash held
 * in a function-local static, so the first call pays for the build and later calls share the
 * result. The lookups refuse a null text, then search their table and fall back to a default of
 * their own, so an unknown extension is no error. Nothing changes once the tables are built.
 */
#include "core/MIMEAssistant.h"

#include "platform/system/Errors.h"

#include <utility>

namespace {
// The array is taken by reference so that its length N is deduced, and adding a row needs no count
// to be kept in step. A key listed twice would keep the later row, because QHash::insert replaces
// the value already there.
template <size_t N> QHash<QString, QString> Table(const std::pair<const char*, const char*> (&entries)[N])
{
    QHash<QString, QString> table;
    table.reserve(N);
    for (const auto& [key, value] : entries)
        table.insert(QString::fromLatin1(key), QString::fromLatin1(value));
    return table;
}

// Null and empty differ for QString: a default-constructed QString() throws here, while "" passes
// and is left to the caller's own fallback. The lookups call this first, so a null text does not
// reach a table.
void RequireText(const QString& extension)
{
    if (extension.isNull())
        throw ArgumentNullException(QStringLiteral("extension"));
}
} // namespace

// Keys carry the dot and are lower-case, because GetMIMEType folds its argument before searching:
// a row spelled ".PDF" could not be found through it. The whole text is compared, so "pdf" and
// ".tar.gz" find nothing, though ".pdf" and ".tar" do. Some extensions share a type, as .bin and
// .exe both give application/octet-stream, so the table cannot be turned round to get an extension
// from a type.
const QHash<QString, QString>& UtilityFuncs::MIMEAssistant::MIMETypesDictionary()
{
    static const std::pair<const char*, const char*> entries[] = {
        {".ez", "application/andrew-inset"},
        {".atom", "application/atom+xml"},
        {".hqx", "application/mac-binhex40"},
        {".cpt", "application/mac-compactpro"},
        {".mathml", "application/mathml+xml"},
        {".doc", "application/msword"},
        {".bin", "application/octet-stream"},
        {".class", "application/octet-stream"},
        {".dll", "application/octet-stream"},
        {".dmg", "application/octet-stream"},
        {".dms", "application/octet-stream"},
        {".exe", "application/octet-stream"},
        {".lha", "application/octet-stream"},
        {".lzh", "application/octet-stream"},
        {".so", "application/octet-stream"},
        {".oda", "application/oda"},
        {".ogg", "application/ogg"},
        {".pdf", "application/pdf"},
        {".ai", "application/postscript"},
        {".eps", "application/postscript"},
        {".ps", "application/postscript"},
        {".rdf", "application/rdf+xml"},
        {".smi", "application/smil"},
        {".smil", "application/smil"},
        {".gram", "application/srgs"},
        {".grxml", "application/srgs+xml"},
        {".mif", "application/vnd.mif"},
        {".xul", "application/vnd.mozilla.xul+xml"},
        {".xls", "application/vnd.ms-excel"},
        {".xlam", "application/vnd.ms-excel.addin.macroEnabled.12"},
        {".xlsb", "application/vnd.ms-excel.sheet.binary.macroEnabled.12"},
        {".xlsm", "application/vnd.ms-excel.sheet.macroEnabled.12"},
        {".xltm", "application/vnd.ms-excel.template.macroEnabled.12"},
        {".ppt", "application/vnd.ms-powerpoint"},
        {".ppam", "application/vnd.ms-powerpoint.addin.macroEnabled.12"},
        {".pptm", "application/vnd.ms-powerpoint.presentation.macroEnabled.12"},
        {".ppsm", "application/vnd.ms-powerpoint.slideshow.macroEnabled.12"},
        {".potm", "application/vnd.ms-powerpoint.template.macroEnabled.12"},
        {".docm", "application/vnd.ms-word.document.macroEnabled.12"},
        {".dotm", "application/vnd.ms-word.template.macroEnabled.12"},
        {".pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
        {".ppsx", "application/vnd.openxmlformats-officedocument.presentationml.slideshow"},
        {".potx", "application/vnd.openxmlformats-officedocument.presentationml.template"},
        {".xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {".xltx", "application/vnd.openxmlformats-officedocument.spreadsheetml.template"},
        {".docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {".dotx", "application/vnd.openxmlformats-officedocument.wordprocessingml.template"},
        {".rm", "application/vnd.rn-realmedia"},
        {".wbmxl", "application/vnd.wap.wbxml"},
        {".wmlc", "application/vnd.wap.wmlc"},
        {".wmlsc", "application/vnd.wap.wmlscriptc"},
        {".vxml", "application/voicexml+xml"},
        {".bcpio", "application/x-bcpio"},
        {".vcd", "application/x-cdlink"},
        {".pgn", "application/x-chess-pgn"},
        {".cpio", "application/x-cpio"},
        {".csh", "application/x-csh"},
        {".dcr", "application/x-director"},
        {".dir", "application/x-director"},
        {".dxr", "application/x-director"},
        {".dvi", "application/x-dvi"},
        {".spl", "application/x-futuresplash"},
        {".gtar", "application/x-gtar"},
        {".hdf", "application/x-hdf"},
        {".jnlp", "application/x-java-jnlp-file"},
        {".js", "application/x-javascript"},
        {".skd", "application/x-koan"},
        {".skm", "application/x-koan"},
        {".skp", "application/x-koan"},
        {".skt", "application/x-koan"},
        {".latex", "application/x-latex"},
        {".cdf", "application/x-netcdf"},
        {".nc", "application/x-netcdf"},
        {".sh", "application/x-sh"},
        {".shar", "application/x-shar"},
        {".swf", "application/x-shockwave-flash"},
        {".sit", "application/x-stuffit"},
        {".sv4cpio", "application/x-sv4cpio"},
        {".sv4crc", "application/x-sv4crc"},
        {".tar", "application/x-tar"},
        {".tcl", "application/x-tcl"},
        {".tex", "application/x-tex"},
        {".texi", "application/x-texinfo"},
        {".texinfo", "application/x-texinfo"},
        {".roff", "application/x-troff"},
        {".t", "application/x-troff"},
        {".tr", "application/x-troff"},
        {".man", "application/x-troff-man"},
        {".me", "application/x-troff-me"},
        {".ms", "application/x-troff-ms"},
        {".ustar", "application/x-ustar"},
        {".src", "application/x-wais-source"},
        {".xht", "application/xhtml+xml"},
        {".xhtml", "application/xhtml+xml"},
        {".xml", "application/xml"},
        {".xsl", "application/xml"},
        {".dtd", "application/xml-dtd"},
        {".xslt", "application/xslt+xml"},
        {".zip", "application/zip"},
        {".au", "audio/basic"},
        {".snd", "audio/basic"},
        {".kar", "audio/midi"},
        {".mid", "audio/midi"},
        {".midi", "audio/midi"},
        {".m4a", "audio/mp4a-latm"},
        {".m4b", "audio/mp4a-latm"},
        {".m4p", "audio/mp4a-latm"},
        {".mp2", "audio/mpeg"},
        {".mp3", "audio/mpeg"},
        {".mpga", "audio/mpeg"},
        {".aif", "audio/x-aiff"},
        {".aifc", "audio/x-aiff"},
        {".aiff", "audio/x-aiff"},
        {".m3u", "audio/x-mpegurl"},
        {".ra", "audio/x-pn-realaudio"},
        {".ram", "audio/x-pn-realaudio"},
        {".wav", "audio/x-wav"},
        {".pdb", "chemical/x-pdb"},
        {".xyz", "chemical/x-xyz"},
        {".bmp", "image/bmp"},
        {".cgm", "image/cgm"},
        {".gif", "image/gif"},
        {".ief", "image/ief"},
        {".jp2", "image/jp2"},
        {".jpe", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".jpg", "image/jpeg"},
        {".pct", "image/pict"},
        {".pic", "image/pict"},
        {".pict", "image/pict"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".tif", "image/tiff"},
        {".tiff", "image/tiff"},
        {".djv", "image/vnd.djvu"},
        {".djvu", "image/vnd.djvu"},
        {".wbmp", "image/vnd.wap.wbmp"},
        {".ras", "image/x-cmu-raster"},
        {".ico", "image/x-icon"},
        {".mac", "image/x-macpaint"},
        {".pnt", "image/x-macpaint"},
        {".pntg", "image/x-macpaint"},
        {".pnm", "image/x-portable-anymap"},
        {".pbm", "image/x-portable-bitmap"},
        {".pgm", "image/x-portable-graymap"},
        {".ppm", "image/x-portable-pixmap"},
        {".qti", "image/x-quicktime"},
        {".qtif", "image/x-quicktime"},
        {".rgb", "image/x-rgb"},
        {".xbm", "image/x-xbitmap"},
        {".xpm", "image/x-xpixmap"},
        {".xwd", "image/x-xwindowdump"},
        {".iges", "model/iges"},
        {".igs", "model/iges"},
        {".mesh", "model/mesh"},
        {".msh", "model/mesh"},
        {".silo", "model/mesh"},
        {".vrml", "model/vrml"},
        {".wrl", "model/vrml"},
        {".ics", "text/calendar"},
        {".ifb", "text/calendar"},
        {".css", "text/css"},
        {".htm", "text/html"},
        {".html", "text/html"},
        {".asc", "text/plain"},
        {".txt", "text/plain"},
        {".rtx", "text/richtext"},
        {".rtf", "text/rtf"},
        {".sgm", "text/sgml"},
        {".sgml", "text/sgml"},
        {".tsv", "text/tab-separated-values"},
        {".wml", "text/vnd.wap.wml"},
        {".wmls", "text/vnd.wap.wmlscript"},
        {".etx", "text/x-setext"},
        {".mp4", "video/mp4"},
        {".mpe", "video/mpeg"},
        {".mpeg", "video/mpeg"},
        {".mpg", "video/mpeg"},
        {".mov", "video/quicktime"},
        {".qt", "video/quicktime"},
        {".m4u", "video/vnd.mpegurl"},
        {".mxu", "video/vnd.mpegurl"},
        {".dif", "video/x-dv"},
        {".dv", "video/x-dv"},
        {".m4v", "video/x-m4v"},
        {".avi", "video/x-msvideo"},
        {".movie", "video/x-sgi-movie"},
        {".ice", "x-conference/x-cooltalk"},
    };
    // The language runs this initialiser once, even when threads arrive together. Being static,
    // the hash is still there after the return, which is what lets the function hand out a
    // reference.
    static const QHash<QString, QString> table = Table(entries);
    return table;
}

// A much smaller set than the MIME table: 14 extensions on five icons. A .gif file has a MIME type
// but no row here, so it gets the generic icon. The keys are the same 14 as in
// ExtensionToFileType; a row added to just one of the two would pair a specific icon with the
// fallback text, or the reverse.
const QHash<QString, QString>& UtilityFuncs::MIMEAssistant::ExtensionToImage()
{
    static const std::pair<const char*, const char*> entries[] = {
        {".bmp", "Assets/img-icon.png"},  {".png", "Assets/img-icon.png"},  {".jpg", "Assets/img-icon.png"},
        {".jpeg", "Assets/img-icon.png"}, {".tif", "Assets/img-icon.png"},  {".tiff", "Assets/img-icon.png"},
        {".pic", "Assets/img-icon.png"},  {".doc", "Assets/doc-icon.png"},  {".docx", "Assets/doc-icon.png"},
        {".xls", "Assets/xls-icon.png"},  {".xlsx", "Assets/xls-icon.png"}, {".ppt", "Assets/ppt-icon.png"},
        {".pptx", "Assets/ppt-icon.png"}, {".pdf", "Assets/pdf-icon.png"},
    };
    static const QHash<QString, QString> table = Table(entries);
    return table;
}

// GetFileTypeForFileExtension searches this table with the extension as it came, so the lower-case
// keys match lower-case input only. Each text is complete in itself: the fallback's " file" is not
// appended to a row that is found.
const QHash<QString, QString>& UtilityFuncs::MIMEAssistant::ExtensionToFileType()
{
    static const std::pair<const char*, const char*> entries[] = {
        {".bmp", "Bitmap image file"},
        {".png", "Portable Network Graphics file"},
        {".jpg", "JPG image file"},
        {".jpeg", "JPEG image file"},
        {".tif", "TIF image file"},
        {".tiff", "TIFF image file"},
        {".pic", "PIC image file"},
        {".doc", "Microsoft Word Document"},
        {".docx", "Microsoft Word Document"},
        {".xls", "Microsoft Excel Document"},
        {".xlsx", "Microsoft Excel Document"},
        {".ppt", "Microsoft PowerPoint Document"},
        {".pptx", "Microsoft PowerPoint Document"},
        {".pdf", "PDF file"},
    };
    static const QHash<QString, QString> table = Table(entries);
    return table;
}

// ".JPG" is folded to ".jpg" and gives image/jpeg; ".gz" has no row and gives "". Both fallbacks
// are an empty literal and not a null QString, so a caller detects an unknown type with isEmpty,
// not isNull.
QString UtilityFuncs::MIMEAssistant::GetMIMEType(const QString& extension)
{
    RequireText(extension);
    if (extension.isEmpty())
        return QStringLiteral("");
    return MIMETypesDictionary().value(extension.toLower(), QStringLiteral(""));
}

// ".DOCX" becomes ".docx" and gives Assets/doc-icon.png. An empty text takes the same path and,
// having no row, ends at the generic icon, so it needs no test of its own.
QString UtilityFuncs::MIMEAssistant::GetImageForFileExtension(const QString& extension)
{
    RequireText(extension);
    return ExtensionToImage().value(extension.toLower(), QString::fromLatin1(GENERIC_FILE_IMAGE));
}

// ".pdf" gives "PDF file", ".zip" has no row and gives ".zip file", ".PDF" gives ".PDF file"
// because case is kept, and an empty text gives just " file". The fallback is made from the
// argument, and searching with constFind means it is put together only on a miss.
QString UtilityFuncs::MIMEAssistant::GetFileTypeForFileExtension(const QString& extension)
{
    RequireText(extension);
    // This iterator may be compared with the constEnd of a second call only because both calls
    // return a reference to the same static hash. If the function returned a copy, the two would
    // belong to different containers.
    const auto it = ExtensionToFileType().constFind(extension);
    if (it != ExtensionToFileType().constEnd())
        return *it;
    return extension + QStringLiteral(" file");
}
