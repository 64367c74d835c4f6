// Navigation of frames, headless (no QML engine anywhere) except for the hosted cases at
// the end.
#include "platform/system/Errors.h"
#include "platform/ui/Frame.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// One list for the whole process, shared by pages and event handlers so that their entries appear
// in the order they happened. It is returned by reference, so callers append to it and clear it
// directly.
QStringList& Log()
{
    static QStringList log;
    return log;
}

// Text for the log entries. A value outside the four modes gives an empty string.
QString ModeName(NavigationMode mode)
{
    switch (mode) {
    case NavigationMode::New:
        return QStringLiteral("New");
    case NavigationMode::Back:
        return QStringLiteral("Back");
    case NavigationMode::Forward:
        return QStringLiteral("Forward");
    case NavigationMode::Refresh:
        return QStringLiteral("Refresh");
    }
    return {};
}
} // namespace

// Writes every navigation callback to the log and keeps the last arguments.
class RecordingPage : public Page
{
    Q_OBJECT
public:
    explicit RecordingPage(QObject* parent = nullptr) : Page(parent) {}

    // Copies of the arguments, so a test can look at them after the navigation has ended.
    NavigationEventArgs LastTo;
    NavigationEventArgs LastFrom;
    // Counts per instance, which tells a reused page (2 after a second visit) from a new one (1).
    int TimesShown = 0;
    bool VetoLeaving = false;
    // Set by a test or a page factory; may be empty.
    std::function<void(RecordingPage*)> OnShown;

protected:
    void OnNavigatedTo(const NavigationEventArgs& e) override
    {
        Page::OnNavigatedTo(e);
        LastTo = e;
        ++TimesShown;
        // className() comes from the real type, so a derived page logs its own name, as in
        // "EnabledPage.To(New,y)". The three texts go into one arg() call, so a "%1" inside a
        // parameter is not replaced again.
        Log().append(QStringLiteral("%1.To(%2,%3)")
                         .arg(metaObject()->className(), ModeName(e.Mode), e.Parameter.toString()));
        // Runs last, because the callback may navigate on and so re-enter the frame; the
        // arguments, the count and the log entry are complete by then.
        if (OnShown)
            OnShown(this);
    }
    void OnNavigatingFrom(NavigatingCancelEventArgs& e) override
    {
        Page::OnNavigatingFrom(e);
        Log().append(QStringLiteral("%1.NavigatingFrom").arg(metaObject()->className()));
        // Only ever sets Cancel, so a cancellation already requested by someone else is left in
        // place.
        if (VetoLeaving)
            e.Cancel = true;
    }
    void OnNavigatedFrom(const NavigationEventArgs& e) override
    {
        Page::OnNavigatedFrom(e);
        LastFrom = e;
        Log().append(QStringLiteral("%1.From").arg(metaObject()->className()));
    }
};

// Sets no cache mode and so relies on the default of Page, which must be Disabled for
// backStackAndGoBack to get a new instance.
class DisabledPage : public RecordingPage
{
    Q_OBJECT
public:
    explicit DisabledPage(QObject* parent = nullptr) : RecordingPage(parent) {}
};

// Kept after it is left, as long as the cache size of the frame allows it.
class EnabledPage : public RecordingPage
{
    Q_OBJECT
public:
    explicit EnabledPage(QObject* parent = nullptr) : RecordingPage(parent)
    {
        SetNavigationCacheMode(NavigationCacheMode::Enabled);
    }
};

// This and EnabledPage3 add nothing but a type of their own. The Q_OBJECT macro gives each a
// separate meta-object, by which the frame tells pages apart, so evictsLeastRecentlyLeftFirst can
// overfill a cache of two.
class EnabledPage2 : public EnabledPage
{
    Q_OBJECT
public:
    explicit EnabledPage2(QObject* parent = nullptr) : EnabledPage(parent) {}
};

class EnabledPage3 : public EnabledPage
{
    Q_OBJECT
public:
    explicit EnabledPage3(QObject* parent = nullptr) : EnabledPage(parent) {}
};

// Kept whatever the cache size, and not counted against it.
class RequiredPage : public RecordingPage
{
    Q_OBJECT
public:
    explicit RequiredPage(QObject* parent = nullptr) : RecordingPage(parent)
    {
        SetNavigationCacheMode(NavigationCacheMode::Required);
    }
};

// The cache mode comes from the test row.
class ConfiguredPage : public RecordingPage
{
    Q_OBJECT
public:
    // Static because the frame constructs the page and a test cannot pass it an argument. It is
    // read in the constructor, so set it before navigating; pages that already exist keep their
    // mode.
    static inline NavigationCacheMode NextMode = NavigationCacheMode::Disabled;
    explicit ConfiguredPage(QObject* parent = nullptr) : RecordingPage(parent)
    {
        SetNavigationCacheMode(NextMode);
    }
};

// Throws while it is being constructed, so the frame gets no page at all and has to report a
// failed navigation.
class FailingPage : public RecordingPage
{
    Q_OBJECT
public:
    explicit FailingPage(QObject* parent = nullptr) : RecordingPage(parent)
    {
        throw InvalidOperationException(QStringLiteral("markup could not be loaded"));
    }
};

// Created through its invokable constructor, without a registered factory.
class InvokablePage : public Page
{
    Q_OBJECT
public:
    // Q_INVOKABLE makes the constructor callable through the meta-object, so knowing the type is
    // enough to create the page.
    Q_INVOKABLE explicit InvokablePage(QObject* parent = nullptr) : Page(parent) {}
};

// The page for the QML case. It is cached so that the same instance, and with it the same text
// item, can be checked after going away and back.
class HostedPage : public Page
{
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title NOTIFY TitleChanged)
public:
    explicit HostedPage(QObject* parent = nullptr) : Page(parent)
    {
        SetNavigationCacheMode(NavigationCacheMode::Enabled);
    }
    QString Title() const { return _title; }
    void SetTitle(const QString& title)
    {
        _title = title;
        // TitleChanged is not emitted here: the change is announced by property name. The name
        // must match the Q_PROPERTY, or the QML binding to Title would not update.
        OnPropertyChanged(QStringLiteral("Title"));
    }
signals:
    void TitleChanged();

private:
    QString _title = QStringLiteral("first");
};

// The constructor succeeds; the failure comes from the markup file that hostedPageShowsItsQml
// writes under this type's name.
class BrokenQmlPage : public Page
{
    Q_OBJECT
public:
    explicit BrokenQmlPage(QObject* parent = nullptr) : Page(parent) {}
};

// Has a meta-object but does not derive from Page, so it can be passed to Navigate as a type and
// has to be refused there.
class NotAPage : public QObject
{
    Q_OBJECT
};

class tst_Frame : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before each test function and each data row, so the log starts empty
    // although it outlives the frames.
    void init() { Log().clear(); }

    void navigatesWithParameter_data()
    {
        QTest::addColumn<QVariant>("parameter");
        // Braces and quotes inside the text have to arrive untouched, as the parameter is handed
        // on and not parsed.
        QTest::newRow("JSON text") << QVariant(QStringLiteral("{\"typeParam\":2,\"Param\":\"{}\"}"));
        QTest::newRow("plain string") << QVariant(QStringLiteral("Signing out..."));
        QTest::newRow("none") << QVariant();
    }
    void navigatesWithParameter()
    {
        QFETCH(QVariant, parameter);
        Frame frame;
        QSignalSpy contentChanged(&frame, &Frame::ContentChanged);
        QVERIFY(frame.Navigate<DisabledPage>(parameter));
        auto* page = qobject_cast<DisabledPage*>(frame.Content());
        QVERIFY(page);
        QCOMPARE(page->GetFrame(), &frame);
        QCOMPARE(page->LastTo.Parameter, parameter);
        QCOMPARE(page->LastTo.Mode, NavigationMode::New);
        // Types are compared by the address of their meta-object, which is unique to each Q_OBJECT
        // class.
        QCOMPARE(page->LastTo.SourcePageType, &DisabledPage::staticMetaObject);
        QCOMPARE(page->LastTo.Content, page);
        QCOMPARE(frame.SourcePageType(), &DisabledPage::staticMetaObject);
        QCOMPARE(contentChanged.count(), 1);
        // The first navigation leaves no page behind, so it adds no back entry.
        QVERIFY(!frame.CanGoBack());
    }

    void passesARecordObjectAsItIs()
    {
        Frame frame;
        QObject record;
        QVERIFY(frame.Navigate<DisabledPage>(QVariant::fromValue(&record)));
        auto* page = qobject_cast<DisabledPage*>(frame.Content());
        // The page must get the same object, not a copy: the variant carries only the pointer.
        QCOMPARE(page->LastTo.Parameter.value<QObject*>(), &record);
    }

    // Follows the two stacks: after "second" the back stack holds "first"; GoBack moves to "first"
    // and puts "second" on the forward stack; GoForward restores the first state. Each entry keeps
    // its parameter, so a page gets its original one again.
    void backStackAndGoBack()
    {
        Frame frame;
        QVERIFY(frame.Navigate<DisabledPage>(QStringLiteral("first")));
        // Used only to compare addresses further down, not to reach the page after it has been
        // left.
        auto* first = frame.Content();
        QVERIFY(frame.Navigate<EnabledPage>(QStringLiteral("second")));
        QVERIFY(frame.CanGoBack());
        QCOMPARE(frame.BackStackDepth(), 1);
        QCOMPARE(frame.BackStack().at(0).SourcePageType, &DisabledPage::staticMetaObject);
        QCOMPARE(frame.BackStack().at(0).Parameter.toString(), QStringLiteral("first"));
        QCOMPARE(frame.BackStack().at(0).SourcePageTypeName(), QStringLiteral("DisabledPage"));

        frame.GoBack();
        auto* back = qobject_cast<DisabledPage*>(frame.Content());
        QVERIFY(back);
        QCOMPARE(back->LastTo.Mode, NavigationMode::Back);
        QCOMPARE(back->LastTo.Parameter.toString(), QStringLiteral("first"));
        QVERIFY(!frame.CanGoBack());
        QVERIFY(frame.CanGoForward());
        QCOMPARE(frame.ForwardStack().at(0).SourcePageType, &EnabledPage::staticMetaObject);
        // A disabled page is never reused.
        QVERIFY(back != first);

        frame.GoForward();
        auto* forward = qobject_cast<EnabledPage*>(frame.Content());
        QCOMPARE(forward->LastTo.Mode, NavigationMode::Forward);
        QCOMPARE(forward->LastTo.Parameter.toString(), QStringLiteral("second"));
        // The enabled page waited in the cache while "first" was shown, so this is the same
        // instance on its second visit.
        QCOMPARE(forward->TimesShown, 2);
        QCOMPARE(frame.BackStackDepth(), 1);
        QVERIFY(!frame.CanGoForward());
    }

    void newNavigationClearsForwardStack()
    {
        Frame frame;
        frame.Navigate<DisabledPage>();
        frame.Navigate<EnabledPage>();
        frame.GoBack();
        QVERIFY(frame.CanGoForward());
        frame.Navigate<RequiredPage>();
        QVERIFY(!frame.CanGoForward());
        // GoBack had emptied the back stack. Leaving the disabled page again adds one entry, and
        // the entry for the enabled page is dropped with the forward stack.
        QCOMPARE(frame.BackStackDepth(), 1);
    }

    void goBackWithoutEntryDoesNothing()
    {
        Frame frame;
        frame.GoBack();
        QVERIFY(!frame.Content());
        frame.Navigate<DisabledPage>(QStringLiteral("only"));
        auto* page = frame.Content();
        frame.GoBack();
        frame.GoForward();
        QCOMPARE(frame.Content(), page);
        // A single entry proves that neither call showed the page again or ran its leaving
        // callbacks.
        QCOMPARE(Log(), QStringList{QStringLiteral("DisabledPage.To(New,only)")});
    }

    void backStackEntriesCanBeRemoved()
    {
        Frame frame;
        frame.Navigate<DisabledPage>(QStringLiteral("a"));
        frame.Navigate<EnabledPage>(QStringLiteral("b"));
        frame.Navigate<RequiredPage>(QStringLiteral("c"));
        QSignalSpy stacksChanged(&frame, &Frame::StacksChanged);
        // The back stack is "a", "b" while "c" is shown, oldest first. Index 1 therefore removes
        // "b", and GoBack lands on "a".
        frame.RemoveBackStackEntryAt(1);
        QCOMPARE(stacksChanged.count(), 1);
        QCOMPARE(frame.BackStackDepth(), 1);
        frame.GoBack();
        QCOMPARE(frame.Content()->metaObject(), &DisabledPage::staticMetaObject);
        // The back stack is empty by now, so 5 is out of range and must raise an error, unlike
        // GoBack without an entry, which is ignored.
        QVERIFY_THROWS_EXCEPTION(ArgumentException, frame.RemoveBackStackEntryAt(5));
        // Adds an entry again so that ClearBackStack has something to remove.
        frame.Navigate<EnabledPage>();
        frame.ClearBackStack();
        QVERIFY(!frame.CanGoBack());
    }

    void cacheModes_data()
    {
        // The mode travels as an int and is cast back in the test, so the enum does not have to be
        // known as a test data type.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("cacheSize");
        QTest::addColumn<bool>("reused");
        QTest::newRow("disabled: new instance each visit")
            << int(NavigationCacheMode::Disabled) << 10 << false;
        QTest::newRow("enabled: reused within the cache size")
            << int(NavigationCacheMode::Enabled) << 10 << true;
        QTest::newRow("enabled: not kept with cache size 0")
            << int(NavigationCacheMode::Enabled) << 0 << false;
        QTest::newRow("required: kept whatever the cache size")
            << int(NavigationCacheMode::Required) << 0 << true;
    }
    void cacheModes()
    {
        QFETCH(int, mode);
        QFETCH(int, cacheSize);
        QFETCH(bool, reused);
        // Must come before the first Navigate, since the constructor of the page reads it.
        ConfiguredPage::NextMode = static_cast<NavigationCacheMode>(mode);
        Frame frame;
        frame.SetCacheSize(cacheSize);
        QVERIFY(frame.Navigate<ConfiguredPage>(QStringLiteral("1")));
        // A QPointer becomes null when its page is deleted, which the last check relies on.
        QPointer<Page> first = frame.Content();
        QVERIFY(frame.Navigate<DisabledPage>());
        QVERIFY(frame.Navigate<ConfiguredPage>(QStringLiteral("2")));
        // The visit to the disabled page in between matters: the first page has to be left before
        // the cache decides whether to keep it.
        QCOMPARE(frame.Content() == first, reused);
        auto* page = qobject_cast<ConfiguredPage*>(frame.Content());
        QCOMPARE(page->LastTo.Parameter.toString(), QStringLiteral("2"));
        QCOMPARE(page->TimesShown, reused ? 2 : 1);
        // Dropped pages go once the event loop runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A page that is not reused must really be deleted, not merely forgotten. The deferred
        // deletes are sent by hand because the test does not return to the event loop.
        QCOMPARE(first.isNull(), !reused);
    }

    void backNavigationReusesCachedPage()
    {
        Frame frame;
        frame.Navigate<EnabledPage>(QStringLiteral("list"));
        auto* list = frame.Content();
        frame.Navigate<DisabledPage>(QStringLiteral("player"));
        frame.GoBack();
        QCOMPARE(frame.Content(), list);
        // Reuse still goes through OnNavigatedTo, with the mode of the new visit.
        QCOMPARE(qobject_cast<EnabledPage*>(list)->LastTo.Mode, NavigationMode::Back);
    }

    void evictsLeastRecentlyLeftFirst()
    {
        Frame frame;
        QCOMPARE(frame.CacheSize(), Frame::DEFAULT_CACHE_SIZE);
        frame.SetCacheSize(2);
        frame.Navigate<EnabledPage>();
        QPointer<Page> one = frame.Content();
        frame.Navigate<EnabledPage2>();
        QPointer<Page> two = frame.Content();
        frame.Navigate<EnabledPage3>();
        QPointer<Page> three = frame.Content();
        frame.Navigate<RequiredPage>();
        QPointer<Page> required = frame.Content();
        frame.Navigate<DisabledPage>();
        // Left in the order one, two, three: one goes; the required page is not counted.
        QCOMPARE(frame.CachedPages().size(), 3);
        QVERIFY(!frame.CachedPages().contains(one.data()));
        QVERIFY(frame.CachedPages().contains(two.data()));
        QVERIFY(frame.CachedPages().contains(three.data()));
        QVERIFY(frame.CachedPages().contains(required.data()));
        // Coming back to the second page gives the cached instance; the first type, evicted above,
        // needs a new one.
        frame.Navigate<EnabledPage2>();
        QCOMPARE(frame.Content(), two.data());
        frame.Navigate<EnabledPage>();
        QVERIFY(frame.Content() != one.data());

        // Emptying the cache as the shell does: set the size to 0 and back.
        const int size = frame.CacheSize();
        frame.SetCacheSize(0);
        frame.SetCacheSize(size);
        // Setting the size to 0 evicts at once, and raising it again brings nothing back. The page
        // on show is not listed either; the required one stays.
        QCOMPARE(frame.CachedPages(), QList<Page*>{required.data()});
        QVERIFY_THROWS_EXCEPTION(ArgumentException, frame.SetCacheSize(-1));
    }

    // Navigating to the type already shown keeps the instance but is still a full navigation: the
    // page is left and shown again, and "a" goes on the back stack.
    void sameCachedTypeAgainReusesTheShownPage()
    {
        Frame frame;
        frame.Navigate<RequiredPage>(QStringLiteral("a"));
        auto* page = qobject_cast<RequiredPage*>(frame.Content());
        frame.Navigate<RequiredPage>(QStringLiteral("b"));
        QCOMPARE(frame.Content(), page);
        QCOMPARE(page->TimesShown, 2);
        // OnNavigatedFrom gets the arguments of the navigation that starts, so it sees "b" and not
        // the page's own "a".
        QCOMPARE(page->LastFrom.Parameter.toString(), QStringLiteral("b"));
        QCOMPARE(frame.BackStackDepth(), 1);
    }

    void callbacksRunInOrder()
    {
        Frame frame;
        frame.Navigating.Subscribe([](Frame*, NavigatingCancelEventArgs& e) {
            Log().append(QStringLiteral("Navigating(%1)").arg(e.SourcePageTypeName()));
        });
        frame.Navigated.Subscribe([](Frame*, const NavigationEventArgs& e) {
            Log().append(QStringLiteral("Navigated(%1)").arg(e.SourcePageTypeName()));
        });
        frame.Navigate<DisabledPage>(QStringLiteral("x"));
        // Drops the entries of the first navigation, so only the change from one page to the other
        // is compared.
        Log().clear();
        frame.Navigate<EnabledPage>(QStringLiteral("y"));
        // Both chances to cancel come first, the frame's event before the page's own callback. The
        // new page is told last, after Navigated has been raised.
        const QStringList expected{
            QStringLiteral("Navigating(EnabledPage)"), QStringLiteral("DisabledPage.NavigatingFrom"),
            QStringLiteral("DisabledPage.From"),       QStringLiteral("Navigated(EnabledPage)"),
            QStringLiteral("EnabledPage.To(New,y)"),
        };
        QCOMPARE(Log(), expected);
    }

    void navigatingCanBeCancelled_data()
    {
        QTest::addColumn<bool>("byHandler");
        QTest::newRow("by a Navigating handler") << true;
        QTest::newRow("by the page being left") << false;
    }
    void navigatingCanBeCancelled()
    {
        QFETCH(bool, byHandler);
        Frame frame;
        frame.Navigate<DisabledPage>(QStringLiteral("stay"));
        auto* page = qobject_cast<DisabledPage*>(frame.Content());
        // The veto is set up only after the first navigation; a handler subscribed earlier would
        // have cancelled that one too.
        if (byHandler)
            frame.Navigating.Subscribe([](Frame*, NavigatingCancelEventArgs& e) { e.Cancel = true; });
        else
            page->VetoLeaving = true;
        // Created after the first navigation, so it counts only signals from the cancelled one.
        QSignalSpy contentChanged(&frame, &Frame::ContentChanged);
        QVERIFY(!frame.Navigate<EnabledPage>(QStringLiteral("go")));
        QCOMPARE(frame.Content(), page);
        QVERIFY(!frame.CanGoBack());
        QCOMPARE(contentChanged.count(), 0);
        QVERIFY(!Log().contains(QStringLiteral("DisabledPage.From")));
        // A cancelled navigation stops before either page is told of a change; only the questions
        // beforehand are asked.
        QVERIFY(!Log().contains(QStringLiteral("EnabledPage.To(New,go)")));
    }

    void navigationFailedCanBeHandled()
    {
        Frame frame;
        frame.Navigate<DisabledPage>();
        auto* page = frame.Content();
        QString failedType;
        QString failure;
        frame.NavigationFailed.Subscribe([&](Frame*, NavigationFailedEventArgs& e) {
            failedType = e.SourcePageTypeName;
            failure = DescribeException(e.Exception);
            // A failed comparison here returns from the lambda only. Handled then stays false, and
            // Navigate throws instead of returning false.
            QCOMPARE(e.SourcePageType, &FailingPage::staticMetaObject);
            // Turns the failure into a false return value; without it Navigate throws the error
            // again.
            e.Handled = true;
        });
        QVERIFY(!frame.Navigate<FailingPage>(QStringLiteral("p")));
        QCOMPARE(failedType, QStringLiteral("FailingPage"));
        QCOMPARE(failure, QStringLiteral("markup could not be loaded"));
        QCOMPARE(frame.Content(), page);
        // The failed attempt leaves no trace: the old page stays and nothing is added to the back
        // stack.
        QVERIFY(!frame.CanGoBack());
    }

    void unhandledNavigationFailureIsRethrown()
    {
        Frame frame;
        bool raised = false;
        // Notes that the event came but leaves Handled alone, so the page's own exception type
        // must reach the caller.
        frame.NavigationFailed.Subscribe([&](Frame*, NavigationFailedEventArgs&) { raised = true; });
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, frame.Navigate<FailingPage>());
        QVERIFY(raised);
        QVERIFY(!frame.Content());
    }

    void failureHandlerMayRaiseItsOwnError()
    {
        // As the application's root frame does: the handler throws a failure naming the page.
        Frame frame;
        // The exception thrown here replaces the one from the page and leaves through Navigate.
        frame.NavigationFailed.Subscribe([](Frame*, NavigationFailedEventArgs& e) {
            throw Exception(QStringLiteral("Failed to load Page ") + e.SourcePageTypeName);
        });
        try {
            frame.Navigate<FailingPage>();
            QFAIL("no failure");
        } catch (const Exception& e) {
            QCOMPARE(e.Message(), QStringLiteral("Failed to load Page FailingPage"));
        }
    }

    void unknownOrInvalidTypesFail_data()
    {
        QTest::addColumn<QString>("typeName");
        QTest::newRow("unknown name") << QStringLiteral("NoSuchPage");
        QTest::newRow("not a page") << QStringLiteral("NotAPage");
    }
    void unknownOrInvalidTypesFail()
    {
        QFETCH(QString, typeName);
        Frame frame;
        QString failedType;
        frame.NavigationFailed.Subscribe([&](Frame*, NavigationFailedEventArgs& e) {
            failedType = e.SourcePageTypeName;
            e.Handled = true;
        });
        // The unknown type can be given only as text; NotAPage goes in by meta-object, so it is
        // found but refused as not being a page. Both routes must report the same name to the
        // handler.
        if (typeName == QLatin1String("NotAPage"))
            QVERIFY(!frame.Navigate(&NotAPage::staticMetaObject));
        else
            QVERIFY(!frame.Navigate(typeName));
        QCOMPARE(failedType, typeName);
        // A null type is an error of the caller, not a failed navigation: it is thrown even though
        // the handler marks failures as handled. The cast selects the meta-object overload.
        QVERIFY_THROWS_EXCEPTION(ArgumentNullException,
                                 frame.Navigate(static_cast<const QMetaObject*>(nullptr)));
    }

    void createsByRegisteredNameOrInvokableConstructor()
    {
        Frame frame;
        // Finding a page by name depends on this registration.
        PageRegistry::Register<EnabledPage3>();
        QCOMPARE(PageRegistry::Find(QStringLiteral("EnabledPage3")), &EnabledPage3::staticMetaObject);
        QVERIFY(frame.Navigate(QStringLiteral("EnabledPage3"), QStringLiteral("by name")));
        QCOMPARE(qobject_cast<EnabledPage3*>(frame.Content())->LastTo.Parameter.toString(),
                 QStringLiteral("by name"));
        QVERIFY(frame.Navigate(&InvokablePage::staticMetaObject));
        QVERIFY(qobject_cast<InvokablePage*>(frame.Content()));
        bool factoryRan = false;
        // Replaces the factory of a type that may already be registered; the later one must win.
        PageRegistry::Register(&DisabledPage::staticMetaObject, [&factoryRan] {
            factoryRan = true;
            return new DisabledPage();
        });
        QVERIFY(frame.Navigate(&DisabledPage::staticMetaObject));
        QVERIFY(factoryRan);
        // The registry is shared by all tests, and the factory above refers to a local variable,
        // so it has to be replaced before the test ends.
        PageRegistry::Register<DisabledPage>();
    }

    void pageMayNavigateFromItsOwnHandler()
    {
        // A sign-in page that moves on as soon as it is shown.
        Frame frame;
        PageRegistry::Register(&DisabledPage::staticMetaObject, [] {
            auto* page = new DisabledPage();
            // Runs inside OnNavigatedTo, so the second Navigate starts while the first has not
            // returned yet.
            page->OnShown = [](RecordingPage* self) {
                // Moves on only when newly opened. Coming back with GoBack has the mode Back and
                // would otherwise send the user forward again.
                if (self->LastTo.Mode == NavigationMode::New)
                    self->GetFrame()->Navigate<EnabledPage>(QStringLiteral("next"));
            };
            return page;
        });
        // The outer call still reports success although another page is on show by the time it
        // returns. The typed call has to use the factory registered above, as only that one sets
        // OnShown.
        QVERIFY(frame.Navigate<DisabledPage>(QStringLiteral("start")));
        PageRegistry::Register<DisabledPage>();
        QVERIFY(qobject_cast<EnabledPage*>(frame.Content()));
        // The one entry is the start page; the nested navigation adds it once.
        QCOMPARE(frame.BackStackDepth(), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The start page is disabled and so not kept, and the enabled page is on show and has not
        // been left yet.
        QCOMPARE(frame.CachedPages().size(), 0);
    }

    void hostedPageShowsItsQml()
    {
        QTemporaryDir qml;
        // The file carries the name of the page type, which is how the frame finds the markup for
        // it.
        QFile file(qml.filePath(QStringLiteral("HostedPage.qml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The root takes the page object as a required property and binds its text to Title. The
        // Loader is inactive, so its "later" text does not exist until something activates it.
        file.write("import QtQuick\nItem { required property QtObject page\n"
                   " Text { objectName: \"titleText\"; text: page.Title }\n"
                   " Loader { objectName: \"deferredText\"; active: false; sourceComponent: Text { text: \"later\" } } }\n");
        file.close();
        QFile broken(qml.filePath(QStringLiteral("BrokenQmlPage.qml")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("import QtQuick\nItem { this is not QML }\n");
        broken.close();
        // The base address is static and so shared by all frames; it is saved here and put back at
        // the end.
        const QUrl previousBase = Frame::PageSourceBase();
        // The slash marks the path as a folder. By the URL rules, a relative name resolved against
        // a path without it would replace the last segment.
        Frame::SetPageSourceBase(QUrl::fromLocalFile(qml.path() + QLatin1Char('/')));

        // Locals are destroyed in reverse order, so the frame goes first, then the window and the
        // engine last, after the items made with it.
        QQmlEngine engine;
        QQuickWindow window;
        window.resize(400, 300);
        Frame frame;
        // Comes before the first Navigate: without a host and an engine the frame works headless,
        // as in the tests above.
        frame.SetHost(window.contentItem(), &engine);
        QVERIFY(frame.Navigate<HostedPage>());
        auto* page = qobject_cast<HostedPage*>(frame.Content());
        // Attached after Navigate has returned, so Loaded has to come later; the wait below runs
        // the event loop for up to 1000 ms.
        QSignalSpy loaded(page, &Page::Loaded);
        QVERIFY(page->VisualRoot());
        QCOMPARE(page->VisualRoot()->parentItem(), window.contentItem());
        window.show();
        QCOMPARE(page->VisualRoot()->width(), window.contentItem()->width());
        auto* text = page->FindName(QStringLiteral("titleText"));
        QVERIFY(text);
        QCOMPARE(text->property("text").toString(), QStringLiteral("first"));
        QVERIFY(loaded.wait(1000));
        // An element the QML defers is made when it is looked up.
        auto* deferred = page->VisualRoot()->findChild<QQuickItem*>(QStringLiteral("deferredText"));
        QVERIFY(deferred);
        // findChild only finds the Loader and does not activate it. FindName returns the same
        // Loader but makes its content, which is then in the "item" property.
        QVERIFY(!deferred->property("active").toBool());
        QCOMPARE(page->FindName(QStringLiteral("deferredText")), deferred);
        QVERIFY(deferred->property("active").toBool());
        auto* made = deferred->property("item").value<QQuickItem*>();
        QVERIFY(made);
        QCOMPARE(made->property("text").toString(), QStringLiteral("later"));

        // Left and shown again from the cache: its bindings still follow its properties.
        QVERIFY(frame.Navigate<DisabledPage>());
        // The page is hidden, not destroyed. The folder has no markup for DisabledPage, yet that
        // navigation succeeded, so a page may do without.
        QVERIFY(!page->VisualRoot()->isVisible());
        frame.GoBack();
        QCOMPARE(frame.Content(), page);
        QVERIFY(page->VisualRoot()->isVisible());
        page->SetTitle(QStringLiteral("second"));
        // Checks the text item found before leaving, so the original QML must still be alive and
        // bound, not loaded anew.
        QCOMPARE(text->property("text").toString(), QStringLiteral("second"));

        // QML that does not load fails the navigation like a page that cannot be created.
        QString failure;
        frame.NavigationFailed.Subscribe([&](Frame*, NavigationFailedEventArgs& e) {
            failure = DescribeException(e.Exception);
            e.Handled = true;
        });
        QVERIFY(!frame.Navigate<BrokenQmlPage>());
        // The description has to name the file, so that a load error can be traced to its markup.
        QVERIFY(failure.contains(QStringLiteral("BrokenQmlPage.qml")));
        QCOMPARE(frame.Content(), page);
        Frame::SetPageSourceBase(previousBase);
    }
};

// The hosted case opens a QQuickWindow, so this needs a GUI application, unlike a test with
// QTEST_GUILESS_MAIN.
QTEST_MAIN(tst_Frame)
#include "tst_frame.moc"
