#pragma once
// Makes a new, empty file in a folder under the name given, or, when that name is taken,
// under the first free one of "name (2).ext", "name (3).ext", ... Never opens an existing
// file. Throws IOException when none can be made.
#include <QString>

namespace UniqueFile {
// The full path of the file made.
QString Create(const QString& folder, const QString& fileName);
} // namespace UniqueFile
