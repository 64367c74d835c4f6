#pragma once
// Navigation between pages by page type with a parameter: back and forward stacks, the
// page cache (NavigationCacheMode of each page, CacheSize for the Enabled ones) and the
// navigation events. A frame works headless; given a host item it also lays out each page's
// QML (<PageSourceBase><ClassName>.qml, with the page object as `page`) inside that item.
//
// Tapped: a tap (mouse, touch or pen) anywhere on the page the frame shows in its host, also
// on an element of the page that handles the click itself, which sees it first. It carries
// where (window coordinates; GetPosition maps them into an item) and the pointer's kind.
// Taps go to the innermost frame first (a page's inner frame, then the root frame); a
// handler that sets Handled keeps the tap from the frames further out. Dialogs and pop-ups
// lie above the pages: taps on them reach no frame. Headless tests raise it themselves:
//     TappedRoutedEventArgs tap;
//     frame.Tapped.Invoke(&frame, tap);
#include "platform/ui/Event.h"
#include "platform/ui/NavigatingCancelEventArgs.h"
#include "platform/ui/NavigationEventArgs.h"
#include "platform/ui/NavigationFailedEventArgs.h"
#include "platform/ui/Page.h"
#include "platform/ui/PageRegistry.h"
#include "platform/ui/PageStackEntry.h"
#include "platform/ui/TappedRoutedEventArgs.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QQmlEngine;
class QQuickItem;

class Frame : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Content READ ContentObject NOTIFY ContentChanged)
    Q_PROPERTY(bool CanGoBack READ CanGoBack NOTIFY StacksChanged)
    Q_PROPERTY(bool CanGoForward READ CanGoForward NOTIFY StacksChanged)
    Q_PROPERTY(QColor Background READ Background WRITE SetBackground NOTIFY BackgroundChanged)
public:
    static constexpr int DEFAULT_CACHE_SIZE = 10;

    explicit Frame(QObject* parent = nullptr);
    ~Frame() override;

    // True when the page is shown; false when a Navigating handler or the current page
    // cancelled, or when NavigationFailed was handled. An unhandled failure is rethrown.
    template <typename T> bool Navigate(const QVariant& parameter = {})
    {
        PageRegistry::EnsureRegistered<T>();
        return Navigate(&T::staticMetaObject, parameter);
    }
    bool Navigate(const QMetaObject* sourcePageType, const QVariant& parameter = {});
    // By registered type name; an unknown name fails like a page that cannot be created.
    bool Navigate(const QString& pageTypeName, const QVariant& parameter = {});

    bool CanGoBack() const { return !_backStack.isEmpty(); }
    bool CanGoForward() const { return !_forwardStack.isEmpty(); }
    // Each does nothing when there is no entry to go to.
    void GoBack();
    void GoForward();

    const QList<PageStackEntry>& BackStack() const { return _backStack; }
    int BackStackDepth() const { return _backStack.size(); }
    void RemoveBackStackEntryAt(int index);
    void ClearBackStack();
    const QList<PageStackEntry>& ForwardStack() const { return _forwardStack; }
    void ClearForwardStack();

    Page* Content() const { return _content; }
    QObject* ContentObject() const { return _content; }
    // The type of the page shown, or none.
    const QMetaObject* SourcePageType() const { return _currentEntry.SourcePageType; }

    // How many pages with the Enabled cache mode are kept; the least recently left page goes
    // first. Setting 0 empties that part of the cache.
    int CacheSize() const { return _cacheSize; }
    void SetCacheSize(int cacheSize);
    // The pages kept for reuse that are not shown now.
    QList<Page*> CachedPages() const;

    QColor Background() const { return _background; }
    void SetBackground(const QColor& background);

    // Shows the pages' QML inside the host; the engine defaults to the host's own.
    void SetHost(QQuickItem* host, QQmlEngine* engine = nullptr);
    QQuickItem* Host() const;

    static void SetPageSourceBase(const QUrl& base);
    static QUrl PageSourceBase();

    Event<Frame*, NavigatingCancelEventArgs&> Navigating;
    Event<Frame*, const NavigationEventArgs&> Navigated;
    Event<Frame*, NavigationFailedEventArgs&> NavigationFailed;
    // Only while the frame has a host.
    Event<Frame*, TappedRoutedEventArgs&> Tapped;

signals:
    void ContentChanged();
    void StacksChanged();
    void BackgroundChanged();

private:
    bool NavigateCore(const QMetaObject* type, const QString& typeName, const QVariant& parameter,
                      NavigationMode mode);
    Page* ResolvePage(const QMetaObject* type);
    void Release(Page* page);
    void TrimCache();
    void DropPage(Page* page);
    void CreateVisual(Page* page);
    void ShowVisual(Page* page, bool visible);
    void AnnounceLoaded(Page* page);

    QPointer<Page> _content;
    PageStackEntry _currentEntry;
    QList<PageStackEntry> _backStack;
    QList<PageStackEntry> _forwardStack;
    // Pages not shown now, kept for reuse; the Enabled ones least recently left first.
    QList<QPointer<Page>> _enabledCache;
    QList<QPointer<Page>> _requiredCache;
    int _cacheSize = DEFAULT_CACHE_SIZE;
    quint64 _navigationId = 0;
    QPointer<QQuickItem> _host;
    QPointer<QQmlEngine> _engine;
    QColor _background;
};
