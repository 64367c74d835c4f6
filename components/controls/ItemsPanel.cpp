/*
 * Holds the layout sizes that a grid's QML reads, and the templates that stamp them out.
 * RegisterResources puts two shared templates into the application resources, Find gets one back
 * by key, and LoadContent makes a separate panel for each owner, so resizing one grid's panel
 * leaves the others alone.
 */
#include "components/controls/ItemsPanel.h"

#include "platform/ui/ApplicationResources.h"

#include <QQmlEngine>
#include <cmath>

namespace {

// NaN never equals itself, so a plain comparison would announce a change each time an automatic
// size is set again.
bool SameSize(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// The wide tiles: a thumbnail with two lines of text beside it.
constexpr double WIDE_TILE_WIDTH = 360;
// 360 / 4.5 = 80.
constexpr double WIDE_TILE_HEIGHT = WIDE_TILE_WIDTH / 4.5;
constexpr double NARROW_ROW_HEIGHT = 72;

} // namespace

ItemsPanel::ItemsPanel(bool isWrapGrid, double itemWidth, double itemHeight, QObject* parent)
    : QObject(parent), _isWrapGrid(isWrapGrid), _itemWidth(itemWidth), _itemHeight(itemHeight),
      _designedWidth(itemWidth)
{
}

void ItemsPanel::SetItemWidth(double width)
{
    if (SameSize(_itemWidth, width))
        return;
    _itemWidth = width;
    emit ItemWidthChanged();
}

void ItemsPanel::SetItemHeight(double height)
{
    if (SameSize(_itemHeight, height))
        return;
    _itemHeight = height;
    emit ItemHeightChanged();
}

ItemsPanelTemplate::ItemsPanelTemplate(bool isWrapGrid, double itemWidth, double itemHeight, QObject* parent)
    : QObject(parent), _isWrapGrid(isWrapGrid), _itemWidth(itemWidth), _itemHeight(itemHeight)
{
}

ItemsPanel* ItemsPanelTemplate::LoadContent(QObject* owner) const
{
    auto* panel = new ItemsPanel(_isWrapGrid, _itemWidth, _itemHeight, owner);
    // The panel's C++ parent decides its lifetime; QML's garbage collector must not delete it.
    QQmlEngine::setObjectOwnership(panel, QQmlEngine::CppOwnership);
    return panel;
}

void ItemsPanelTemplate::RegisterResources()
{
    // The resources keep bare pointers, so the templates are static and last until the program
    // ends.
    static ItemsPanelTemplate wide(true, WIDE_TILE_WIDTH, WIDE_TILE_HEIGHT);
    static ItemsPanelTemplate narrow(false, AUTO, NARROW_ROW_HEIGHT);
    ApplicationResources::Insert(QStringLiteral("itemspaneltemplateVideos"),
                                 QVariant::fromValue<QObject*>(&wide));
    ApplicationResources::Insert(QStringLiteral("itemspaneltemplateVideos_Narrow"),
                                 QVariant::fromValue<QObject*>(&narrow));
}

ItemsPanelTemplate* ItemsPanelTemplate::Find(const QString& key)
{
    return qobject_cast<ItemsPanelTemplate*>(ApplicationResources::Lookup(key).value<QObject*>());
}
