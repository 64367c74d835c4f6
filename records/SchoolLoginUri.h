#pragma once
// A school that a user name signs in with (the login API), and the choice of the automatic sign-in dialog.
#include "platform/system/WebAddress.h"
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

public:
    // Whether LoginUrl is a school's sign-on page that may be loaded: a web address. An entry
    // without one stands for the ordinary sign-in when LoginUrl is blank, and is unusable else.
    bool HasSignOnAddress() const { return WebAddress::IsWebAddress(LoginUrl); }
    bool HasBlankLoginUrl() const { return LoginUrl.trimmed().isEmpty(); }
};
