/*
 * Toggles a row between two visual states and places its header and body into the template's
 * presenters. PlaceParts runs from both setters and from OnApplyTemplate, so the parts and the
 * template may arrive in either order. A tap goes through SetIsExpanded, which updates the flag,
 * announces it and then moves the state group, whose change is relayed as currentStateChanged.
 */
#include "components/controls/ExpandableRowListViewControlItem.h"

ExpandableRowListViewControlItem::ExpandableRowListViewControlItem(QQuickItem* parent)
    : TemplatedControl(QStringLiteral("ExpandableRowListViewControlItemTemplate.qml"), parent),
      _visualStates(QStringLiteral("ExpandStates"), {VISUALSTATES_EXPANDED, VISUALSTATES_COLLAPSED}, this)
{
    setFlag(ItemHasContents, false);
    connect(&_visualStates, &VisualStateGroup::StateChanged, this,
            &ExpandableRowListViewControlItem::currentStateChanged);
}

void ExpandableRowListViewControlItem::SetRowHeader(QQuickItem* header)
{
    if (_rowHeader == header)
        return;
    _rowHeader = header;
    emit rowHeaderChanged();
    PlaceParts();
}

void ExpandableRowListViewControlItem::SetContent(QQuickItem* content)
{
    if (_content == content)
        return;
    _content = content;
    emit contentChanged();
    PlaceParts();
}

void ExpandableRowListViewControlItem::SetIsExpanded(bool expanded)
{
    // Stops a repeated value from raising the signal or asking for the state again.
    if (_isExpanded == expanded)
        return;
    _isExpanded = expanded;
    emit isExpandedChanged();
    _visualStates.GoToState(expanded ? VISUALSTATES_EXPANDED : VISUALSTATES_COLLAPSED, true);
}

void ExpandableRowListViewControlItem::OnApplyTemplate()
{
    // Remembered here so that a tap can be refused when the template has no header part.
    _hasHeaderPart = GetTemplateChild(QStringLiteral("gridRowHeader")) != nullptr;
    PlaceParts();
}

void ExpandableRowListViewControlItem::gridRowHeader_Tapped()
{
    if (!_hasHeaderPart)
        return;
    SetIsExpanded(!_isExpanded);
    emit tapped();
}

void ExpandableRowListViewControlItem::PlaceParts()
{
    const std::pair<QQuickItem*, const char*> parts[] = {{_rowHeader, "headerPresenter"},
                                                         {_content, "contentPresenter"}};
    for (const auto& [item, name] : parts) {
        // Null until the template is applied or when it lacks this presenter; the part then waits
        // for a later call.
        auto* host = qobject_cast<QQuickItem*>(GetTemplateChild(QString::fromLatin1(name)));
        // A part already in its presenter is left alone, since each call goes over both parts and
        // usually just one is new.
        if (item && host && item->parentItem() != host)
            item->setParentItem(host);
    }
}
