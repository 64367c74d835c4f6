// The sign-in and shell pages' QML loads in a real (offscreen) window without a warning and
// shows the page's texts.
#include "core/App.h"
#include "core/Settings.h"
#include "pages/PageTypes.h"
#include "platform/storage/InMemoryProtectedStore.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Page.h"
#include "platform/ui/QuickWindowHost.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// A Qt message handler is a plain function without state of its own, so Collect and the test share
// this one list. Being a local static, it is created at first use.
QStringList& Warnings()
{
    static QStringList warnings;
    return warnings;
}

void Collect(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Debug and info messages are dropped, so only warnings and worse can fail a row.
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
        Warnings().append(message);
}

} // namespace

class TestPageQml : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Done once before the first row, and ahead of the first use of the settings below.
        App::SetProtectedStore(std::make_shared<InMemoryProtectedStore>());
        UserLoginDetail record;
        auto user = std::make_shared<OnlineUser>();
        user->SetUsername(QStringLiteral("teacher@harbourside.example"));
        user->SetDisplayName(QStringLiteral("Ms Harbour"));
        record.User = user;
        record.LoginToken = LoginToken();
        // The "shell" row expects the display name stored here.
        App::AppSettings().SetCachedUserLoginDetail(record);
        PageTypes::Register();
    }

    void pageLoads_data()
    {
        QTest::addColumn<QString>("pageType");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("sign-in") << QString::fromLatin1(App::LOGIN_PAGE)
                                 << QStringList{QStringLiteral("Pemberlux")};
        QTest::newRow("shell") << QString::fromLatin1(App::MAIN_PAGE)
                               << QStringList{QStringLiteral("Pemberlux"), QStringLiteral("Ms Harbour")};
    }
    void pageLoads()
    {
        QFETCH(QString, pageType);
        QFETCH(QStringList, texts);
        // The list outlives a row, so it is emptied before each one.
        Warnings().clear();
        const QtMessageHandler previous = qInstallMessageHandler(&Collect);
        {
            // The inner block destroys the window while Collect is still installed, so warnings
            // raised during teardown count too.
            QuickWindowHost window;
            window.Window()->resize(800, 600);
            Frame* frame = App::CreateRootFrame();
            window.SetContent(frame);
            QVERIFY(frame->Navigate(pageType));
            window.Window()->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.Window()));
            Page* page = frame->Content();
            QVERIFY(page && page->VisualRoot());
            QTRY_VERIFY(page->VisualRoot()->isVisible());
            QCOMPARE(page->VisualRoot()->width(), 800.0);
            QStringList shown;
            // A name the page lacks is skipped, so the sign-in page yields one text and the shell
            // two. The order of the names here fixes the order expected in the table.
            for (const char* name : {"textblockTitle", "textblockUserDisplayName"})
                if (QObject* text = page->FindName(QString::fromLatin1(name)))
                    shown.append(text->property("text").toString());
            QCOMPARE(shown, texts);
            // Grabbing makes the window render; a null image means that nothing could be drawn.
            const QImage image = window.Window()->grabWindow();
            QVERIFY(!image.isNull());
        }
        // The earlier handler returns before the list is judged, so no later message is collected.
        qInstallMessageHandler(previous);
        QVERIFY2(Warnings().isEmpty(), qPrintable(Warnings().join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestPageQml)
#include "tst_PageQml.moc"
