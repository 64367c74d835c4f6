#pragma once
// One library of the school.
#include "records/RecordMacros.h"

#include <QDateTime>
#include <QUuid>
#include <optional>

class Library : public NotifyingRecord
{
    Q_OBJECT
public:
    enum class LibraryType : qint16
    {
        HomeLibrary = 0,
        CustomLibrary = 1,
        Workspace = 2,
        Commonry = 3,
        AdditionalLibrary = 55
    };
    Q_ENUM(LibraryType)

    PX_NOTIFYING(std::optional<QUuid>, Id)
    // A custom library named "COMMONRY" also counts as the shared collection.
    PX_NOTIFYING(QString, Name)
    PX_NOTIFYING(LibraryType, Type, LibraryType::HomeLibrary)
    PX_NOTIFYING(std::optional<QUuid>, SchoolId)
    PX_NOTIFYING(qint32, VideoCount)
    PX_NOTIFYING(std::optional<QDateTime>, ImportedDate)
    PX_NOTIFYING(std::optional<QDateTime>, LastModifiedDate)

public:
    Library() = default;
};
