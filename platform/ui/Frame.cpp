/*
 * Moves between pages while keeping the back and forward stacks, a page cache and the pages' QML
 * items in step. Navigate(), GoBack() and GoForward() all go through NavigateCore(), which asks
 * for consent, resolves a page, commits the stacks and content, and only then notifies. Release()
 * keeps or deletes the page that was left according to its cache mode, and ResolvePage() takes
 * kept ones back. Items need a host: without one navigation still works, and SetHost() later
 * builds the item of the current page.
 */
#include "platform/ui/Frame.h"

#include "platform/system/Errors.h"
#include "platform/ui/FrameTapRouter.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlFile>
#include <QQmlProperty>
#include <QQuickItem>

namespace {
QUrl& SourceBase()
{
    static QUrl base(QStringLiteral("qrc:/Pemberlux/Pages/"));
    return base;
}

QString NameOf(const QMetaObject* type)
{
    return type ? QString::fromLatin1(type->className()) : QString();
}
} // namespace

Frame::Frame(QObject* parent) : QObject(parent) {}

Frame::~Frame()
{
    // Pages are children of the frame; their QML items are children of the pages.
    ++_navigationId;
    FrameTapRouter::Instance().Untrack(this);
}

bool Frame::Navigate(const QMetaObject* sourcePageType, const QVariant& parameter)
{
    if (!sourcePageType)
        throw ArgumentNullException(QStringLiteral("sourcePageType"));
    return NavigateCore(sourcePageType, NameOf(sourcePageType), parameter, NavigationMode::New);
}

bool Frame::Navigate(const QString& pageTypeName, const QVariant& parameter)
{
    // A null type is let through here: NavigateCore() reports it through NavigationFailed, where
    // the name tells what was asked for.
    return NavigateCore(PageRegistry::Find(pageTypeName), pageTypeName, parameter, NavigationMode::New);
}

void Frame::GoBack()
{
    if (_backStack.isEmpty())
        return;
    // Copied because NavigateCore() takes its arguments by reference and removes this entry from
    // the stack on the way.
    const PageStackEntry entry = _backStack.last();
    NavigateCore(entry.SourcePageType, entry.SourcePageTypeName(), entry.Parameter, NavigationMode::Back);
}

void Frame::GoForward()
{
    if (_forwardStack.isEmpty())
        return;
    const PageStackEntry entry = _forwardStack.last();
    NavigateCore(entry.SourcePageType, entry.SourcePageTypeName(), entry.Parameter, NavigationMode::Forward);
}

// Returns false when cancelled, overtaken before the commit, or failed with the failure handled.
// This call changes neither stacks nor content until the page is resolved, so those exits have
// nothing to undo.
bool Frame::NavigateCore(const QMetaObject* type, const QString& typeName, const QVariant& parameter,
                         NavigationMode mode)
{
    // A handler may start another navigation; the later one wins.
    const quint64 id = ++_navigationId;

    NavigatingCancelEventArgs navigating;
    navigating.Mode = mode;
    navigating.SourcePageType = type;
    navigating.Parameter = parameter;
    Navigating.Invoke(this, navigating);
    if (navigating.Cancel || id != _navigationId)
        return false;
    if (_content) {
        _content->OnNavigatingFrom(navigating);
        if (navigating.Cancel || id != _navigationId)
            return false;
    }

    Page* page = nullptr;
    try {
        if (!type)
            throw ArgumentException(QStringLiteral("The page type '%1' is not known").arg(typeName),
                                    QStringLiteral("sourcePageType"));
        page = ResolvePage(type);
    } catch (...) {
        // Handlers see the failure first; unless one sets Handled, the same exception reaches the
        // caller of Navigate(), GoBack() or GoForward().
        NavigationFailedEventArgs failed;
        failed.Exception = std::current_exception();
        failed.SourcePageType = type;
        failed.SourcePageTypeName = typeName;
        NavigationFailed.Invoke(this, failed);
        if (!failed.Handled)
            std::rethrow_exception(failed.Exception);
        return false;
    }

    Page* old = _content;
    const PageStackEntry oldEntry = _currentEntry;
    // With back stack [A, B], an empty forward stack and C showing, Back shows B and leaves back
    // [A], forward [C]; Forward then returns to the starting state. On the first navigation there
    // is no old page, so nothing is appended.
    switch (mode) {
    case NavigationMode::New:
        if (old)
            _backStack.append(oldEntry);
        _forwardStack.clear();
        break;
    case NavigationMode::Back:
        // A Navigating handler may have edited the stack.
        if (!_backStack.isEmpty())
            _backStack.removeLast();
        if (old)
            _forwardStack.append(oldEntry);
        break;
    case NavigationMode::Forward:
        if (!_forwardStack.isEmpty())
            _forwardStack.removeLast();
        if (old)
            _backStack.append(oldEntry);
        break;
    case NavigationMode::Refresh:
        break;
    }
    _content = page;
    _currentEntry = PageStackEntry(type, parameter);
    page->_frame = this;

    NavigationEventArgs args;
    args.Content = page;
    args.Parameter = parameter;
    args.Mode = mode;
    args.SourcePageType = type;

    // The content is already switched, so a handler that navigates from here starts from the new
    // content.
    if (old)
        old->OnNavigatedFrom(args);
    // A reused page is both old and new; releasing it would put the page on display into the
    // cache.
    if (old && old != page)
        Release(old);
    if (id != _navigationId)
        return true;
    ShowVisual(page, true);
    emit ContentChanged();
    emit StacksChanged();
    Navigated.Invoke(this, args);
    if (id != _navigationId)
        return true;
    // Runs after the Navigated handlers, with the page's item, if it has one, already visible.
    page->OnNavigatedTo(args);
    if (id == _navigationId)
        AnnounceLoaded(page);
    return true;
}

// Tries the current page, the Required cache and the Enabled cache before making a new page. Types
// must match exactly, so a subclass does not count.
Page* Frame::ResolvePage(const QMetaObject* type)
{
    Page* page = nullptr;
    if (_content && _content->metaObject() == type &&
        _content->GetNavigationCacheMode() != NavigationCacheMode::Disabled) {
        page = _content;
    } else {
        for (auto* cache : {&_requiredCache, &_enabledCache}) {
            for (int i = 0; i < cache->size(); ++i) {
                Page* cached = cache->at(i);
                if (cached && cached->metaObject() == type) {
                    page = cached;
                    // Taken out as it is about to become the content: left in, TrimCache() could
                    // delete it while on display.
                    cache->removeAt(i);
                    break;
                }
            }
            if (page)
                break;
        }
    }
    const bool created = page == nullptr;
    if (created) {
        page = PageRegistry::Create(type);
        page->setParent(this);
    }
    // A page cached before there was a host gets its item here, when it is next needed.
    if (_host && !page->_visualRoot) {
        try {
            CreateVisual(page);
        } catch (...) {
            if (created)
                delete page;
            throw;
        }
    }
    return page;
}

// Required pages are kept without limit, Enabled ones up to the cache size. A kept page is only
// hidden, so its item returns with its state.
void Frame::Release(Page* page)
{
    switch (page->GetNavigationCacheMode()) {
    case NavigationCacheMode::Disabled:
        DropPage(page);
        return;
    case NavigationCacheMode::Required:
        ShowVisual(page, false);
        _requiredCache.append(page);
        return;
    case NavigationCacheMode::Enabled:
        ShowVisual(page, false);
        _enabledCache.append(page);
        TrimCache();
        return;
    }
}

void Frame::TrimCache()
{
    // Entries whose page is already destroyed must not count towards the limit. Pages are appended
    // on leaving, so the front left longest ago: with size 2 and A, B, C cached, A is dropped.
    _enabledCache.removeAll(nullptr);
    while (_enabledCache.size() > _cacheSize)
        DropPage(_enabledCache.takeFirst());
}

void Frame::DropPage(Page* page)
{
    if (!page)
        return;
    // Taken off the scene now, since the deletion waits for the event loop and the item would stay
    // visible until then.
    if (QQuickItem* item = page->_visualRoot) {
        item->setVisible(false);
        item->setParentItem(nullptr);
    }
    // The page's own handler may still be on the stack (it navigated away from itself).
    page->deleteLater();
}

void Frame::SetCacheSize(int cacheSize)
{
    if (cacheSize < 0)
        throw ArgumentException(QStringLiteral("The cache size cannot be negative"),
                                QStringLiteral("cacheSize"));
    // A lower limit takes effect at once; 0 drops the Enabled pages, while Required ones stay.
    _cacheSize = cacheSize;
    TrimCache();
}

QList<Page*> Frame::CachedPages() const
{
    QList<Page*> pages;
    for (const auto* cache : {&_requiredCache, &_enabledCache})
        for (const auto& page : *cache)
            if (page)
                pages.append(page);
    return pages;
}

void Frame::RemoveBackStackEntryAt(int index)
{
    if (index < 0 || index >= _backStack.size())
        throw ArgumentException(QStringLiteral("No back stack entry at %1").arg(index),
                                QStringLiteral("index"));
    _backStack.removeAt(index);
    emit StacksChanged();
}

void Frame::ClearBackStack()
{
    _backStack.clear();
    emit StacksChanged();
}

void Frame::ClearForwardStack()
{
    _forwardStack.clear();
    emit StacksChanged();
}

void Frame::SetBackground(const QColor& background)
{
    _background = background;
    emit BackgroundChanged();
}

void Frame::SetPageSourceBase(const QUrl& base)
{
    // Page names are resolved relative to this, so the trailing slash matters: Home becomes
    // qrc:/a/b/Home.qml under qrc:/a/b/, but qrc:/a/Home.qml under qrc:/a/b.
    SourceBase() = base;
}

QUrl Frame::PageSourceBase()
{
    return SourceBase();
}

// Moves existing items, cached ones included, to the new host; null detaches them but keeps the
// pages. Only the current page gets a missing item here.
void Frame::SetHost(QQuickItem* host, QQmlEngine* engine)
{
    _host = host;
    _engine = engine;
    if (host)
        FrameTapRouter::Instance().Track(this);
    else
        FrameTapRouter::Instance().Untrack(this);
    QList<Page*> pages = CachedPages();
    if (_content)
        pages.append(_content);
    for (Page* page : pages) {
        if (QQuickItem* item = page->_visualRoot) {
            // The parent comes first, because QML anchors accept only a parent or sibling as
            // target.
            item->setParentItem(host);
            if (host)
                QQmlProperty(item, QStringLiteral("anchors.fill")).write(QVariant::fromValue(host));
        }
    }
    if (!host || !_content)
        return;
    if (!_content->_visualRoot) {
        try {
            CreateVisual(_content);
        } catch (const std::exception& e) {
            // Only logged, not thrown: the page stays current without an item.
            qWarning("%s", e.what());
            return;
        }
    }
    ShowVisual(_content, true);
    AnnounceLoaded(_content);
}

QQuickItem* Frame::Host() const
{
    return _host;
}

// A missing QML file only warns and leaves the page without an item, while one that fails to load
// or whose root is not an Item throws.
void Frame::CreateVisual(Page* page)
{
    QQmlEngine* engine = _engine ? _engine.data() : qmlEngine(_host);
    if (!engine)
        throw InvalidOperationException(QStringLiteral("The frame's host item has no QML engine"));
    const QString name = NameOf(page->metaObject());
    const QUrl url = PageSourceBase().resolved(QUrl(name + QStringLiteral(".qml")));
    if (!QFile::exists(QQmlFile::urlToLocalFileOrQrc(url))) {
        qWarning("Page %s has no QML at %s", qPrintable(name), qPrintable(url.toString()));
        return;
    }
    QQmlComponent component(engine, url, QQmlComponent::PreferSynchronous);
    if (component.isError())
        throw InvalidOperationException(
            QStringLiteral("Failed to load %1: %2").arg(url.toString(), component.errorString()));
    // The page goes to its QML as the required property `page`, typed as the page's own class.
    auto* context = new QQmlContext(engine->rootContext(), page);
    QObject* object = component.createWithInitialProperties(
        {{QStringLiteral("page"), QVariant::fromValue<QObject*>(page)}}, context);
    if (!object)
        throw InvalidOperationException(
            QStringLiteral("Failed to create %1: %2").arg(url.toString(), component.errorString()));
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        delete object;
        throw InvalidOperationException(QStringLiteral("The root of %1 is not an Item").arg(url.toString()));
    }
    // C++ ownership keeps the QML garbage collector away, and the page as QObject parent deletes
    // the item with itself.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParent(page);
    // Hidden so that it does not overlap the page still on display; ShowVisual() reveals it later.
    item->setVisible(false);
    item->setParentItem(_host);
    QQmlProperty(item, QStringLiteral("anchors.fill")).write(QVariant::fromValue(_host.data()));
    page->_visualRoot = item;
}

void Frame::ShowVisual(Page* page, bool visible)
{
    if (QQuickItem* item = page->_visualRoot)
        item->setVisible(visible);
}

void Frame::AnnounceLoaded(Page* page)
{
    if (!page->_visualRoot)
        return;
    // Loaded is queued, so it arrives after the running handlers return. By then the page or frame
    // may be gone or another page current, and the signal is dropped.
    QPointer<Page> guard(page);
    QPointer<Frame> self(this);
    QMetaObject::invokeMethod(
        page,
        [guard, self] {
            if (guard && self && self->_content == guard && guard->_visualRoot)
                emit guard->Loaded();
        },
        Qt::QueuedConnection);
}
