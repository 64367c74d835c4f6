#pragma once
// The master API's customer, looked up by CRM number.
#include "records/RecordMacros.h"

#include <QUuid>

struct MasterCustomer
{
    Q_GADGET
    // Copied into OnlineUser::MasterCustomerId.
    PX_FIELD(quint64, Id)
    PX_FIELD(qint32, CrmId)
    PX_FIELD(QUuid, CustomerGuid)
    PX_FIELD(QString, Name)
    PX_GADGET_EQUALITY(MasterCustomer)
};
