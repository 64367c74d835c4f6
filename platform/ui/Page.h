#pragma once
// The base of every page: a QObject with the page's view state, shown by a Frame. Its QML
// file (qrc:/Pemberlux/Pages/<ClassName>.qml) only lays out and binds; all logic lives here and runs
// without any QML, so pages are tested headless.
#include "platform/ui/NavigatingCancelEventArgs.h"
#include "platform/ui/NavigationEventArgs.h"

#include "platform/ui/VisualStateChangedEventArgs.h"

#include <QObject>
#include <QPointer>
#include <exception>
#include <functional>

class Frame;
class QQuickItem;
class VisualStateGroup;

enum class NavigationCacheMode
{
    Disabled = 0,
    Required = 1,
    Enabled = 2
};

class Page : public QObject
{
    Q_OBJECT
public:
    explicit Page(QObject* parent = nullptr);
    ~Page() override;

    // The frame that shows (or last showed) the page; none before its first navigation.
    Frame* GetFrame() const;

    // Read by the frame each time the page is left: Disabled drops the instance, Enabled
    // keeps it within the frame's cache size, Required always keeps it.
    NavigationCacheMode GetNavigationCacheMode() const { return _navigationCacheMode; }
    void SetNavigationCacheMode(NavigationCacheMode mode) { _navigationCacheMode = mode; }

    // The page's laid-out QML while a frame shows it in a window; none in headless use.
    QQuickItem* VisualRoot() const;
    // An element of the page's QML by its objectName, or none. An element the QML defers (an
    // inactive Loader) is made by being looked up.
    QObject* FindName(const QString& name) const;

    // Raises PropertyChanged(name) and the property's own NOTIFY signal, so the bindings of
    // that property read it again; an empty name makes every binding of the page read again.
    void OnPropertyChanged(const QString& propertyName = {});

    // The shared back button: the frame that shows the page goes back one entry; nothing when
    // it has none.
    void buttonBack_Click();

    // The application resource that holds the widest window of the narrow layouts.
    static constexpr const char* MIN_NARROW_WIDTH_RESOURCE = "doubleMinNarrowWidth";
    using StateChangedHandler = std::function<void(const VisualStateChangedEventArgs&)>;
    // Once the page's layout has loaded: `group` (states Narrow and Wide) goes to Narrow when
    // the resource is at least the current window's width, else to Wide, and follows the
    // window's later widths. `handler` runs at once with the state taken (no old state, the
    // page as control), and again at every later change. Without a window, or without the
    // resource (InvalidOperationException), nothing moves.
    void ApplyWindowWidthStates(VisualStateGroup& group, StateChangedHandler handler);
    // The same with a fixed widest narrow window instead of the resource.
    void ApplyWindowWidthStates(VisualStateGroup& group, double maxNarrowWidth, StateChangedHandler handler);

signals:
    void PropertyChanged(const QString& propertyName);
    // The page's QML has been laid out in its frame's host (each time the page is shown).
    void Loaded();

protected:
    using WidthStatesFailedHandler = std::function<void(std::exception_ptr)>;
    // The start of the width states, once the layout has loaded, for a page that subscribed its
    // own handler to `group` (so that a page shown again handles each change once): the states
    // as ApplyWindowWidthStates sets them, then `handler` once with the state taken (no old
    // state, the page as control) when the group has one. When the states cannot be set,
    // `failed` gets the error, the group stays as it was and `handler` does not run.
    void StartWindowWidthStates(VisualStateGroup& group, const StateChangedHandler& handler,
                                const WidthStatesFailedHandler& failed);
    // The same, logging "<what>'s width states are not set: <error>" when they cannot be set.
    void StartWindowWidthStates(VisualStateGroup& group, const StateChangedHandler& handler, const QString& what);

    // The base implementations do nothing; pages call them as the framework's pages do.
    virtual void OnNavigatedTo(const NavigationEventArgs& e);
    virtual void OnNavigatingFrom(NavigatingCancelEventArgs& e);
    virtual void OnNavigatedFrom(const NavigationEventArgs& e);

private:
    friend class Frame;

    QPointer<Frame> _frame;
    QPointer<QQuickItem> _visualRoot;
    NavigationCacheMode _navigationCacheMode = NavigationCacheMode::Disabled;
};
