#pragma once
// The SkyvTitleDescSearchItemTemplate while IsHitInTitleDesc, else the SkyvCaptionsSearchItemTemplate; an item that is not a
// SkyvSearchVideo is an InvalidCastException.
#include "components/selectors/DataTemplateSelector.h"

class GridViewSkyvSearchVideoItemTemplateSelector : public DataTemplateSelector
{
    Q_OBJECT
    QML_ELEMENT

public:
    using DataTemplateSelector::DataTemplateSelector;
    QUrl SelectTemplateCore(const QVariant& item, QObject* container) const override;
};
