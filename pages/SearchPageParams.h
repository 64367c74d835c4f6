#pragma once
// The search page's navigation parameter, written by the main page's search box and passed
// as JSON text. For Libraries `Param` is the JSON text of the Library to select; for every
// other tab the JSON null literal. The search page names it SearchPage::SearchPageParams.
#include "records/RecordMacros.h"

#include <QString>

struct SearchPageParams
{
    Q_GADGET
public:
    // Each number is also the tag of the search page's matching tab.
    enum class PreferredSelectedTabs : qint32
    {
        Default = 0,
        Libraries = 1,
        Commonry = 2,
        Workspace = 3,
        Skyvault = 4,
        LocalStorage = 5
    };
    Q_ENUM(PreferredSelectedTabs)

    PX_FIELD(PreferredSelectedTabs, PreferredSelectedTab, PreferredSelectedTabs::Default)
    PX_FIELD(QString, Param)
    PX_FIELD(QString, QueryText)
    PX_GADGET_EQUALITY(SearchPageParams)
};
