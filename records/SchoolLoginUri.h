#pragma once
// A school that a user name signs in with (the login API), and the choice of the automatic sign-in dialog.
#include "records/RecordMacros.h"

#include <QUuid>
#include <optional>

struct SchoolLoginUri
{
    Q_GADGET
    PX_FIELD(std::optional<QUuid>, SchoolId)
    // Opened in the single-sign-on view.
    PX_FIELD(QString, LoginUrl)
    // Shown when the user chooses among schools.
    PX_FIELD(QString, SchoolName)
    PX_FIELD(QString, SsoDomain)
    PX_FIELD(QString, IdpCode)
    PX_GADGET_EQUALITY(SchoolLoginUri)
};
