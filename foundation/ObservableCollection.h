/*
 * Splits a list model into a plain QObject base, which carries the signals and the role lookup
 * because moc cannot process templates, and a template layer that keeps the items in a QList.
 * Insertions, removals, moves and clearing sit between the matching begin and end calls, so
 * attached views stay in step with the stored items. Where the size changes, countChanged follows
 * once the model is consistent again. Reads from QML go through data() or get(), and both end in
 * ItemVariant.
 */
#pragma once
// Observable lists for QML views. Every insertion and removal is its own model change, so
// a view (or a test) sees one notification per item, in order.
#include <QAbstractListModel>
#include <QList>
#include <QSharedPointer>
#include <QVariant>
#include <memory>
#include <type_traits>

class ObservableCollectionBase : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Roles
    {
        ItemRole = Qt::UserRole + 1
    };
    using QAbstractListModel::QAbstractListModel;

    // A valid parent asks for the children of a row; a flat list has none, so the answer must be
    // 0.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : Size(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE QVariant get(int row) const { return ItemVariant(row); }

signals:
    void countChanged();

protected:
    virtual int Size() const = 0;
    virtual QVariant ItemVariant(int row) const = 0;
};

namespace detail {
template <typename T>
concept QObjectPointer = std::is_pointer_v<T> && std::is_base_of_v<QObject, std::remove_pointer_t<T>>;
template <typename T>
concept SharedQObject = requires(const T& item) {
    { item.get() } -> QObjectPointer;
};
// A QString also has data(), but that returns characters and not a QObject pointer, so strings
// fall through to the last branch of ToVariant.
template <typename T>
concept QSharedQObject = requires(const T& item) {
    { item.data() } -> QObjectPointer;
};

// Object pointers are reduced to a bare QObject*, which QML can use directly. The variant takes no
// share in the ownership, so the object lives only as long as the list or another owner holds it.
template <typename T>
QVariant ToVariant(const T& item)
{
    if constexpr (QObjectPointer<T>)
        return QVariant::fromValue(static_cast<QObject*>(item));
    else if constexpr (SharedQObject<T>)
        return QVariant::fromValue(static_cast<QObject*>(item.get()));
    else if constexpr (QSharedQObject<T>)
        return QVariant::fromValue(static_cast<QObject*>(item.data()));
    else
        return QVariant::fromValue(item);
}
} // namespace detail

// The storage and list operations, over a QObject base that carries the signals.
template <typename T, typename Base>
class ObservableList : public Base
{
public:
    using value_type = T;
    using Base::Base;

    void Add(T item) { Insert(_items.size(), std::move(item)); }
    // The index may equal size(), which appends; that is how Add uses it.
    void Insert(qsizetype index, T item)
    {
        this->beginInsertRows({}, int(index), int(index));
        _items.insert(index, std::move(item));
        this->endInsertRows();
        emit this->countChanged();
    }
    void RemoveAt(qsizetype index)
    {
        this->beginRemoveRows({}, int(index), int(index));
        _items.removeAt(index);
        this->endRemoveRows();
        emit this->countChanged();
    }
    // Removes the first match only: from {a, b, a}, Remove(a) leaves {b, a}.
    bool Remove(const T& item)
    {
        const auto index = _items.indexOf(item);
        if (index < 0)
            return false;
        RemoveAt(index);
        return true;
    }
    void Clear()
    {
        if (_items.isEmpty())
            return;
        this->beginResetModel();
        _items.clear();
        this->endResetModel();
        emit this->countChanged();
    }
    // Replaces an item in place (a change, not a removal and insertion).
    void Set(qsizetype index, T item)
    {
        _items[index] = std::move(item);
        const auto modelIndex = this->index(int(index));
        // Without a list of roles the signal covers all of them. The size is unchanged, so
        // countChanged is not raised.
        emit this->dataChanged(modelIndex, modelIndex);
    }
    void Move(qsizetype from, qsizetype to)
    {
        if (from == to)
            return;
        // Qt wants the row before which the item lands, counted before the move, while QList::move
        // takes the final index. Moving row 1 to 3 therefore passes 4, and moving row 3 to 1
        // passes 1.
        this->beginMoveRows({}, int(from), int(from), {}, int(to > from ? to + 1 : to));
        _items.move(from, to);
        this->endMoveRows();
    }

    const T& at(qsizetype index) const { return _items.at(index); }
    const T& operator[](qsizetype index) const { return _items.at(index); }
    qsizetype size() const { return _items.size(); }
    bool isEmpty() const { return _items.isEmpty(); }
    qsizetype indexOf(const T& item) const { return _items.indexOf(item); }
    bool contains(const T& item) const { return _items.contains(item); }
    const QList<T>& Items() const { return _items; }
    auto begin() const { return _items.cbegin(); }
    auto end() const { return _items.cend(); }

protected:
    int Size() const override { return int(_items.size()); }
    QVariant ItemVariant(int row) const override
    {
        if (row < 0 || row >= _items.size())
            return {};
        return detail::ToVariant(_items.at(row));
    }

private:
    QList<T> _items;
};

template <typename T>
class ObservableCollection : public ObservableList<T, ObservableCollectionBase>
{
public:
    explicit ObservableCollection(QObject* parent = nullptr) : ObservableList<T, ObservableCollectionBase>(parent) {}
};
