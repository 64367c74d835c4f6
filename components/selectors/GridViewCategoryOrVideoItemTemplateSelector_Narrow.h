#pragma once
// A category gets the folder tile, a video (or a derived record) the video tile (narrow layouts); anything
// else is a NotImplementedException.
#include "components/selectors/DataTemplateSelector.h"

class GridViewCategoryOrVideoItemTemplateSelector_Narrow : public DataTemplateSelector
{
    Q_OBJECT
    QML_ELEMENT

public:
    using DataTemplateSelector::DataTemplateSelector;
    QUrl SelectTemplateCore(const QVariant& item, QObject* container) const override;
};
