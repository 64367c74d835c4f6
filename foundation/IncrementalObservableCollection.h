#pragma once
// The list behind endlessly scrolling result views: the view pages through it with
// canFetchMore()/fetchMore(), and each page comes from a loader the page supplies.
//
// A failed load ends the list. It is reported through the failure action unless it is a
// null-reference or object-disposed error, or a cancellation by the page: the loader failed
// with a cancellation while the token the page gave the list was cancelled. A cancellation
// with that token live (a client's time-out, a source the page does not own) is a failure.
#include "foundation/ObservableCollection.h"
#include "platform/system/CallerCancellation.h"
#include "platform/system/Errors.h"
#include "platform/system/Tasks.h"

#include <QPointer>
#include <functional>
#include <optional>

struct LoadMoreItemsResult
{
    quint32 Count = 0;
};

class IncrementalCollectionBase : public ObservableCollectionBase
{
    Q_OBJECT
    Q_PROPERTY(bool HasMoreItems READ HasMoreItems WRITE SetHasMoreItems NOTIFY HasMoreItemsChanged)
public:
    using ObservableCollectionBase::ObservableCollectionBase;

    bool HasMoreItems() const { return _hasMoreItems; }
    // Always notifies, also when the value does not change.
    void SetHasMoreItems(bool value);
    bool IsLoading() const { return _loading; }

    virtual QCoro::Task<LoadMoreItemsResult> LoadMoreItemsAsync(quint32 count) = 0;

    // A view never starts a second load while one runs.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    void HasMoreItemsChanged();
    void PropertyChanged(const QString& propertyName);
    void DataSourceEmpty(QObject* sender);

protected:
    bool _hasMoreItems = true;
    bool _loading = false;
};

template <typename T>
class IncrementalObservableCollection : public ObservableList<T, IncrementalCollectionBase>
{
public:
    using Page = std::optional<QList<T>>;
    using FuncGetMoreItems = std::function<QCoro::Task<Page>(int page)>;
    using FuncFailedToGetMoreItems = std::function<void()>;

    // The placeholder list: finished from the start, never loads.
    explicit IncrementalObservableCollection(QObject* parent = nullptr)
        : ObservableList<T, IncrementalCollectionBase>(parent)
    {
        this->SetHasMoreItems(false);
    }

    // `cancellationToken` is the token the loader's calls run under (the page's own, or one
    // linked to the signed-in user's): only its cancellation ends the list silently. Without
    // one, every cancellation is a failure.
    IncrementalObservableCollection(FuncGetMoreItems funcGetMoreItems,
                                    FuncFailedToGetMoreItems funcFailedToGetMoreItems,
                                    QObject* parent = nullptr)
        : IncrementalObservableCollection(std::move(funcGetMoreItems), std::move(funcFailedToGetMoreItems),
                                          CancellationToken::None(), parent)
    {
    }

    IncrementalObservableCollection(FuncGetMoreItems funcGetMoreItems,
                                    FuncFailedToGetMoreItems funcFailedToGetMoreItems,
                                    CancellationToken cancellationToken, QObject* parent = nullptr)
        : ObservableList<T, IncrementalCollectionBase>(parent),
          _funcGetMoreItems(std::move(funcGetMoreItems)),
          _funcFailedToGetMoreItems(std::move(funcFailedToGetMoreItems)),
          _cancellationToken(std::move(cancellationToken))
    {
        if (!_funcGetMoreItems || !_funcFailedToGetMoreItems)
            throw ArgumentNullException(
                QString(), QStringLiteral("Internal error: One or more of IncrementalObservableCollection "
                                          "constructor parameter are null"));
        _currentPage = 1;
        this->SetHasMoreItems(true);
    }

    // The requested count is ignored: a page is whatever the loader returns.
    QCoro::Task<LoadMoreItemsResult> LoadMoreItemsAsync(quint32) override
    {
        if (!_funcGetMoreItems)
            co_return LoadMoreItemsResult{};
        // The page may drop this list while the loader runs: keep what is needed and check.
        QPointer<IncrementalCollectionBase> self(this);
        auto loader = _funcGetMoreItems;
        auto failed = _funcFailedToGetMoreItems;
        const CancellationToken token = _cancellationToken;
        const int page = _currentPage++;
        this->_loading = true;
        enum class Outcome
        {
            Items,
            Empty,
            Silent,
            Failed
        } outcome;
        Page items;
        try {
            items = co_await loader(page);
            outcome = items && !items->isEmpty() ? Outcome::Items : Outcome::Empty;
        } catch (const OperationCanceledException& error) {
            outcome = IsCallerCancellation(error, {token}) ? Outcome::Silent : Outcome::Failed;
        } catch (const NullReferenceException&) {
            outcome = Outcome::Silent;
        } catch (const ObjectDisposedException&) {
            outcome = Outcome::Silent;
        } catch (...) {
            outcome = Outcome::Failed;
        }
        if (!self)
            co_return LoadMoreItemsResult{};
        this->_loading = false;
        switch (outcome) {
        case Outcome::Items:
            for (auto& item : *items)
                this->Add(std::move(item));
            co_return LoadMoreItemsResult{quint32(items->size())};
        case Outcome::Empty:
            if (_currentPage == 2)
                emit this->DataSourceEmpty(this);
            if (self)
                this->SetHasMoreItems(false);
            break;
        case Outcome::Silent:
            this->SetHasMoreItems(false);
            break;
        case Outcome::Failed:
            this->SetHasMoreItems(false);
            failed();
            break;
        }
        co_return LoadMoreItemsResult{};
    }

    int CurrentPage() const { return _currentPage; }

private:
    FuncGetMoreItems _funcGetMoreItems;
    FuncFailedToGetMoreItems _funcFailedToGetMoreItems;
    CancellationToken _cancellationToken;
    int _currentPage = 1;
};
