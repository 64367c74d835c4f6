#pragma once
// The library contents page's navigation parameter, written by the main page's menu and
// passed as JSON text. `Param` is itself JSON text: a Library for Library, Commonry and
// Workspace, a Category for Category. The contents page names it ContentsPage::ContentsPageParams.
#include "records/RecordMacros.h"

#include <QString>

struct ContentsPageParams
{
    Q_GADGET
public:
    enum class ParamType : qint32
    {
        Library = 0,
        Commonry = 1,
        Workspace = 2,
        // A further level inside the page; never a navigation parameter.
        Category = 3
    };
    Q_ENUM(ParamType)

    PX_FIELD(ParamType, typeParam, ParamType::Library)
    PX_FIELD(QString, Param)
    PX_GADGET_EQUALITY(ContentsPageParams)
};
