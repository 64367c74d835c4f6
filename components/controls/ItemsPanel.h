#pragma once
// The items panel of a grid view, made for each grid from an ItemsPanelTemplate kept in the
// application resources ("itemspaneltemplateVideos", "itemspaneltemplateVideos_Narrow"). A
// wrap grid lays out tiles of ItemWidth x ItemHeight in as many columns as fit (Tag holds
// the tile width it was designed for, which UtilityFuncs::ComputeGridViewItemWidthHeight
// reads); a stack panel gives each item one row of the grid's width and ItemHeight.
// A NaN size means automatic. The grid's QML reads the sizes; C++ may change them.
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <limits>

class ItemsPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("An items panel is made by its template")
    Q_PROPERTY(bool IsWrapGrid READ IsWrapGrid CONSTANT)
    Q_PROPERTY(double ItemWidth READ ItemWidth WRITE SetItemWidth NOTIFY ItemWidthChanged)
    Q_PROPERTY(double ItemHeight READ ItemHeight WRITE SetItemHeight NOTIFY ItemHeightChanged)
    Q_PROPERTY(QVariant Tag READ Tag CONSTANT)

public:
    ItemsPanel(bool isWrapGrid, double itemWidth, double itemHeight, QObject* parent = nullptr);

    bool IsWrapGrid() const { return _isWrapGrid; }
    double ItemWidth() const { return _itemWidth; }
    void SetItemWidth(double width);
    double ItemHeight() const { return _itemHeight; }
    void SetItemHeight(double height);
    // The designed tile width of a wrap grid; none for a stack panel.
    QVariant Tag() const { return _isWrapGrid ? QVariant(_designedWidth) : QVariant(); }

signals:
    void ItemWidthChanged();
    void ItemHeightChanged();

private:
    bool _isWrapGrid;
    double _itemWidth;
    double _itemHeight;
    double _designedWidth;
};

// Makes a new panel of one kind and size for each grid that applies it.
class ItemsPanelTemplate : public QObject
{
    Q_OBJECT
public:
    static constexpr double AUTO = std::numeric_limits<double>::quiet_NaN();

    ItemsPanelTemplate(bool isWrapGrid, double itemWidth, double itemHeight, QObject* parent = nullptr);

    // Owned by `owner` (the grid view).
    ItemsPanel* LoadContent(QObject* owner) const;

    // The panel templates of the application resources: a wrap grid for the wide layouts and
    // a stack panel for the narrow ones.
    static void RegisterResources();
    // The template under that resource key, or none.
    static ItemsPanelTemplate* Find(const QString& key);

private:
    bool _isWrapGrid;
    double _itemWidth;
    double _itemHeight;
};
