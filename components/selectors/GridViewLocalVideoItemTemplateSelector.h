#pragma once
// The LocalStorageDownloadingItemTemplate while IsBeingDownloaded, else the LocalStorageItemTemplate; an item that is not a
// LocalVideo is an InvalidCastException.
#include "components/selectors/DataTemplateSelector.h"

class GridViewLocalVideoItemTemplateSelector : public DataTemplateSelector
{
    Q_OBJECT
    QML_ELEMENT

public:
    using DataTemplateSelector::DataTemplateSelector;
    QUrl SelectTemplateCore(const QVariant& item, QObject* container) const override;
};
