#pragma once
// A row with a header (RowHeader) and a body (its content) that a tap on the header expands or
// collapses. The template (ExpandableRowListViewControlItemTemplate.qml) holds "gridRowHeader",
// where the header shows and whose tap toggles IsExpanded, and "contentPresenter" for the body.
// Tapped is raised after the toggle, so a page's handler reads the new IsExpanded.
#include "components/controls/TemplatedControl.h"
#include "platform/ui/VisualStateGroup.h"

#include <QPointer>

class ExpandableRowListViewControlItem : public TemplatedControl
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* rowHeader READ RowHeader WRITE SetRowHeader NOTIFY rowHeaderChanged)
    Q_PROPERTY(QQuickItem* content READ Content WRITE SetContent NOTIFY contentChanged)
    Q_PROPERTY(bool isExpanded READ IsExpanded WRITE SetIsExpanded NOTIFY isExpandedChanged)
    Q_PROPERTY(QString currentState READ CurrentState NOTIFY currentStateChanged)
    Q_CLASSINFO("DefaultProperty", "content")

public:
    static inline const QString VISUALSTATES_EXPANDED = QStringLiteral("Expanded");
    static inline const QString VISUALSTATES_COLLAPSED = QStringLiteral("Collapsed");

    explicit ExpandableRowListViewControlItem(QQuickItem* parent = nullptr);

    QQuickItem* RowHeader() const { return _rowHeader; }
    void SetRowHeader(QQuickItem* header);
    QQuickItem* Content() const { return _content; }
    void SetContent(QQuickItem* content);
    bool IsExpanded() const { return _isExpanded; }
    void SetIsExpanded(bool expanded);
    QString CurrentState() const { return _visualStates.CurrentState(); }

    // The header's tap; only with the template's header part.
    Q_INVOKABLE void gridRowHeader_Tapped();

signals:
    void rowHeaderChanged();
    void contentChanged();
    void isExpandedChanged();
    void currentStateChanged();
    void tapped();

protected:
    void OnApplyTemplate() override;

private:
    void PlaceParts();

    QPointer<QQuickItem> _rowHeader;
    QPointer<QQuickItem> _content;
    bool _isExpanded = false;
    bool _hasHeaderPart = false;
    VisualStateGroup _visualStates;
};
