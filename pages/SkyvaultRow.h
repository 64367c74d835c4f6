#pragma once
// One expandable row of the recorded-television page: a day of a channel, or a programme
// title of a letter. The page's QML shows each row as an ExpandableRowListViewControlItem
// whose header is RowHeader and whose body lists Programs. A day row gets its programmes when
// it is built; a title row gets them on its first expansion (HasItemsSource tells which).
#include "foundation/ObservableCollection.h"
#include "platform/ui/PageProperty.h"
#include "records/SkyvProgramme.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class SkyvaultRow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows are made by their page")
    Q_PROPERTY(QString RowHeader READ RowHeader CONSTANT)
    Q_PROPERTY(QAbstractListModel* Programs READ ProgramsModel CONSTANT)
    // The header's toggle writes it back through the lower-case alias.
    PEMBERLUX_PAGE_PROPERTY(bool, IsExpanded, _isExpanded)
    Q_PROPERTY(bool isExpanded READ IsExpanded WRITE SetIsExpanded NOTIFY IsExpandedChanged)
    PEMBERLUX_PAGE_PROPERTY(bool, HasItemsSource, _hasItemsSource)

public:
    using ProgramList = ObservableCollection<SkyvProgramme>;

    explicit SkyvaultRow(QString rowHeader, QObject* parent = nullptr);

    QString RowHeader() const { return _rowHeader; }
    ProgramList& Programs() { return _programs; }
    QAbstractListModel* ProgramsModel() { return &_programs; }

    // The body's items, shown from now on.
    void SetItemsSource(const QList<SkyvProgramme>& programmes);

    // True while the first expansion fetches the programmes, so a second tap asks nothing.
    bool IsLoading() const { return _isLoading; }
    void SetLoading(bool loading) { _isLoading = loading; }

    void OnPropertyChanged(const QString& propertyName);

signals:
    void PropertyChanged(const QString& propertyName);

private:
    QString _rowHeader;
    bool _isExpanded = false;
    bool _hasItemsSource = false;
    bool _isLoading = false;
    ProgramList _programs;
};
