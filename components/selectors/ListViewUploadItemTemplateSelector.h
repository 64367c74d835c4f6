#pragma once
// The UploadingItemTemplate while IsBeingUploaded, else the UploadItemTemplate; an item that is not a
// UploadVideo is an InvalidCastException.
#include "components/selectors/DataTemplateSelector.h"

class ListViewUploadItemTemplateSelector : public DataTemplateSelector
{
    Q_OBJECT
    QML_ELEMENT

public:
    using DataTemplateSelector::DataTemplateSelector;
    QUrl SelectTemplateCore(const QVariant& item, QObject* container) const override;
};
