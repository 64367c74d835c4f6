#pragma once
// The UploadingItemTemplate while IsBeingUploaded, else the UploadItemTemplate (narrow layouts); an item that is not a
// UploadVideo is an InvalidCastException.
#include "components/selectors/DataTemplateSelector.h"

class ListViewUploadItemTemplateSelector_Narrow : public DataTemplateSelector
{
    Q_OBJECT
    QML_ELEMENT

public:
    using DataTemplateSelector::DataTemplateSelector;
    QUrl SelectTemplateCore(const QVariant& item, QObject* container) const override;
};
