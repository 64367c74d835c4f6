#pragma once
// One sort choice of a category level of the library contents page: the order passed with
// the video request and the text shown. The contents page names it ContentsPage::SortBys.
#include "records/RecordEnums.h"

#include <QMetaType>
#include <QString>

struct SortBys
{
    Q_GADGET
    Q_PROPERTY(qint32 sortOrder MEMBER sortOrder)
    Q_PROPERTY(QString Name MEMBER Name)
public:
    qint32 sortOrder = qint32(SortOrders::Title);
    QString Name;

    bool operator==(const SortBys& other) const { return sortOrder == other.sortOrder && Name == other.Name; }
};

Q_DECLARE_METATYPE(SortBys)
