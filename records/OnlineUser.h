#pragma once
// The signed-in user with the rights that switch features on.
#include "records/RecordMacros.h"

#include <QDateTime>
#include <QUuid>
#include <optional>

class OnlineUser : public NotifyingRecord
{
    Q_OBJECT
    PX_NOTIFYING(QString, Surname)
    // Names the user's folder in local storage.
    PX_NOTIFYING(QString, Username)
    PX_NOTIFYING(std::optional<QUuid>, SchoolId)
    // Key of the master-customer look-up and of the analytics school record.
    PX_NOTIFYING(qint32, CrmId)
    PX_NOTIFYING(QString, SchoolName)
    // "Guest user" after a guest sign-in.
    PX_NOTIFYING(QString, FirstName)
    PX_NOTIFYING(QString, YearGroup)
    PX_NOTIFYING(qint32, Role)
    PX_NOTIFYING(std::optional<QDateTime>, LastSignInDate)
    PX_NOTIFYING(bool, IsPrimaryContact)
    // Bit mask of the age ratings the user may see; 0 or at least 255 also admits unrated.
    PX_NOTIFYING(qint32, AllowedRating)
    PX_NOTIFYING(bool, HasSupplementary)
    PX_NOTIFYING(bool, HasPlaylist)
    PX_NOTIFYING(bool, HasCommonry)
    PX_NOTIFYING(bool, HasWorkspace)
    PX_NOTIFYING(QString, DisplayName)
    PX_NOTIFYING(bool, HasTamsel)
    PX_NOTIFYING(bool, HasSkyvault)
    PX_NOTIFYING(bool, HasPXTV, true)
    // Offline storage is offered to every user.
    PX_COMPUTED(bool, HasLocalStorage)
    PX_NOTIFYING(qint64, MasterUserId)
    PX_SILENT(bool, IsGuestUser)
    PX_SILENT(quint64, MasterCustomerId)
    PX_SILENT(QString, MasterAuthToken)

public:
    static constexpr qint32 STUDENT_ROLL_ID = 3;
    static constexpr qint32 TV_USER_ROLL_ID = 7;

    // HasPXTV true.
    OnlineUser() = default;
};
