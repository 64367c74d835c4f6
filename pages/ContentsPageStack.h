#pragma once
// One level of the library contents page's drill-down: a library (the first level) or a
// category, the level's sort choices and its incrementally loading list of categories and
// videos. Every setter notifies, also for an unchanged value. The contents page names it
// ContentsPage::ContentsPageStack.
#include "foundation/IncrementalObservableCollection.h"
#include "foundation/NotifyingRecord.h"
#include "foundation/ObservableCollection.h"
#include "pages/SortBys.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>

class ContentsPageStack : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A level is made by the contents page")
    Q_PROPERTY(QString Title READ Title NOTIFY TitleChanged)
    Q_PROPERTY(QObject* Parent READ ParentObject NOTIFY ParentChanged)
    Q_PROPERTY(bool HasSortBy READ HasSortBy NOTIFY HasSortByChanged)
    Q_PROPERTY(QAbstractListModel* SortBy READ SortByModel NOTIFY SortByChanged)
    Q_PROPERTY(SortBys SelectedSortBy READ SelectedSortBy NOTIFY SelectedSortByChanged)
    // The names of SortBy, in order, for the sort box; and the place of SelectedSortBy in it.
    Q_PROPERTY(QStringList SortByNames READ SortByNames NOTIFY SortByChanged)
    Q_PROPERTY(int SelectedSortByIndex READ SelectedSortByIndex NOTIFY SelectedSortByChanged)
    Q_PROPERTY(QAbstractListModel* CategoriesAndVideos READ CategoriesAndVideosModel NOTIFY
                   CategoriesAndVideosChanged)

public:
    using Item = std::shared_ptr<NotifyingRecord>;
    using ItemList = IncrementalObservableCollection<Item>;

    explicit ContentsPageStack(QObject* parent = nullptr);
    ~ContentsPageStack() override;

    QString Title() const { return _title; }
    void SetTitle(const QString& title);
    // A Library for the first level, a Category for every further one.
    const std::shared_ptr<NotifyingRecord>& Parent() const { return _parent; }
    QObject* ParentObject() const { return _parent.get(); }
    void SetParent(std::shared_ptr<NotifyingRecord> parent);
    bool HasSortBy() const { return _hasSortBy; }
    void SetHasSortBy(bool hasSortBy);
    ObservableCollection<SortBys>& SortBy() { return *_sortBy; }
    const ObservableCollection<SortBys>& SortBy() const { return *_sortBy; }
    QAbstractListModel* SortByModel() const { return _sortBy.get(); }
    void SetSortBy(std::shared_ptr<ObservableCollection<SortBys>> sortBy);
    QStringList SortByNames() const;
    const SortBys& SelectedSortBy() const { return _selectedSortBy; }
    void SetSelectedSortBy(const SortBys& sortBy);
    int SelectedSortByIndex() const;
    // The list the level shows; replaced, never refilled, when the order changes.
    ItemList& CategoriesAndVideos() const { return *_categoriesAndVideos; }
    IncrementalCollectionBase* CategoriesAndVideosModel() const { return _categoriesAndVideos.get(); }
    void SetCategoriesAndVideos(std::shared_ptr<ItemList> list);
    // The order the list of a category level loads its videos in (the first choice's, then
    // the one chosen in the sort box), so that a refresh keeps it.
    SortOrders ListSortOrder() const { return _listSortOrder; }
    void SetListSortOrder(SortOrders order) { _listSortOrder = order; }

signals:
    void PropertyChanged(const QString& propertyName);
    void TitleChanged();
    void ParentChanged();
    void HasSortByChanged();
    void SortByChanged();
    void SelectedSortByChanged();
    void CategoriesAndVideosChanged();

private:
    void Notify(const char* name);

    QString _title = QStringLiteral("");
    std::shared_ptr<NotifyingRecord> _parent;
    bool _hasSortBy = false;
    std::shared_ptr<ObservableCollection<SortBys>> _sortBy;
    SortBys _selectedSortBy;
    std::shared_ptr<ItemList> _categoriesAndVideos;
    SortOrders _listSortOrder = SortOrders::Title;
};
