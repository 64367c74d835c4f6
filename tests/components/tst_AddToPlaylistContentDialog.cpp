// The add-to-playlist dialog through its object against the local service: the rows and
// their marks, the failure and empty pages, adding and removing through a row's command, a
// failed change that puts the mark back, a double click, and a second showing that waits for
// the first one's load.
#include "components/dialogs/AddToPlaylistContentDialog.h"
#include "records/Video.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/DialogTestBed.h"
#include "tests/support/TestSupport.h"

#include <QTest>

using TestSupport::Run;

namespace {

// These are route patterns for setting faults; the same places in Requests() take literal paths,
// because a recorded request carries real ids, as the lines expected in addAndRemove show.
const QString PLAYLISTS_ROUTE = QStringLiteral("/v1/playlists");
const QString FAVOURITES_ROUTE = QStringLiteral("/v1/favourites");
const QString PLAYLIST_VIDEO_ROUTE = QStringLiteral("/v1/playlists/{id}/videos/{videoId}");
// In the favourites and "Year 5 Science"; the other only in "Year 5 Science".
const QString IN_TWO = QStringLiteral("1a7c3e52-9b04-4d6f-8e21-3c5b7a9d0f14");
// With IN_ONE a test can add to two rows and remove from one: its marks start as {false, true,
// false}, so only row 1 gives a removal.
const QString IN_ONE = QStringLiteral("2b8d4f63-0c15-4e7a-9f32-4d6c8b0e1a25");
// Playlist ids as they stand in a request line, kept as bytes so they join directly with recorded
// requests. MATHS belongs to row 2 and YEAR5 to row 1.
const QByteArray MATHS = "b2c3d4e5-f6a7-4b8c-9d0e-1f2a3b4c5d6e";
const QByteArray YEAR5 = "a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d";

// An empty string gives a video with no id at all. Passing it through fromString() would instead
// give a null QUuid inside a filled optional, and the "no id against an empty entry" row would
// then test something else.
std::shared_ptr<Video> VideoWithId(const QString& id)
{
    auto video = std::make_shared<Video>();
    video->SetId(id.isEmpty() ? std::optional<QUuid>() : std::optional<QUuid>(QUuid::fromString(id)));
    video->SetTitle(QStringLiteral("Plant Cells"));
    return video;
}

QStringList Names(const AddToPlaylistContentDialog& dialog)
{
    QStringList names;
    for (const auto& row : *dialog.Playlists())
        names.append(row->Name());
    return names;
}

// Reads the rows' present marks in row order, so a comparison checks count and order too, and can
// catch a mark that was set before the service answered.
QList<bool> Marks(const AddToPlaylistContentDialog& dialog)
{
    QList<bool> marks;
    for (const auto& row : *dialog.Playlists())
        marks.append(row->IsSelected());
    return marks;
}

} // namespace

// A test sets its faults, shows the dialog and waits for the page to leave 1, which stands while
// the lists load: 0 is the failure page and 2 the rows, even when there are none. Rows are then
// changed through their commands, and the request log proves what was sent. The task from
// ShowAsync ends only when the dialog closes, so tests close it before running the task.
class TestAddToPlaylistContentDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DialogTestBed> _bed;

    // Picks out the add and remove requests by the "/videos/" in their path. The loads, GET
    // /v1/playlists and GET /v1/favourites, lack it and don't count, so a size of 0 means that no
    // membership was changed.
    QByteArrayList Changes()
    {
        QByteArrayList changes;
        for (const QByteArray& request : _bed->Requests("/v1/"))
            if (request.contains("/videos/"))
                changes.append(request);
        return changes;
    }

    // Runs the row's command without touching IsSelected itself, so a changed mark seen afterwards
    // comes from the command.
    void Click(AddToPlaylistContentDialog& dialog, int row)
    {
        dialog.Playlists()->at(row)->SelectionChangedCommand()->Execute();
    }

private slots:
    // Qt Test calls this before each data row too, so faults, memberships and recorded requests
    // don't carry over from one row to the next.
    void init() { _bed = std::make_unique<DialogTestBed>(); }
    void cleanup() { _bed.reset(); }

    void marks_data()
    {
        QTest::addColumn<QString>("videoId");
        QTest::addColumn<QByteArray>("playlistsAnswer");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<bool>>("marks");
        const QStringList seed{QStringLiteral("Favourites"), QStringLiteral("Year 5 Science"),
                               QStringLiteral("Maths warm-ups")};
        QTest::newRow("in two") << IN_TWO << QByteArray() << seed << QList<bool>{true, true, false};
        QTest::newRow("in one") << IN_ONE << QByteArray() << seed << QList<bool>{false, true, false};
        QTest::newRow("in none") << QUuid::createUuid().toString(QUuid::WithoutBraces) << QByteArray() << seed
                                 << QList<bool>{false, false, false};
        // The video has no id and "Odd" holds a null entry: the two count as equal, so "Odd" is
        // marked. "Plain" holds a real id and stays unmarked.
        QTest::newRow("no id against an empty entry")
            << QString()
            << QByteArray(R"([{"Id":"c3d4e5f6-a7b8-4c9d-8e0f-2a3b4c5d6e7f","Name":"Odd","Type":0,)"
                          R"("VideoIds":[null]},{"Id":"d4e5f6a7-b8c9-4d0e-9f1a-3b4c5d6e7f80",)"
                          R"("Name":"Plain","Type":0,"VideoIds":["2b8d4f63-0c15-4e7a-9f32-4d6c8b0e1a25"]}])")
            << QStringList{QStringLiteral("Favourites"), QStringLiteral("Odd"), QStringLiteral("Plain")}
            << QList<bool>{false, true, false};
    }
    void marks()
    {
        QFETCH(QString, videoId);
        QFETCH(QByteArray, playlistsAnswer);
        QFETCH(QStringList, names);
        QFETCH(QList<bool>, marks);
        // Only the playlists answer is replaced. The favourites still come from the service's own
        // data, which is why "Favourites" stays the first row in the last case.
        if (!playlistsAnswer.isEmpty())
            _bed->Service().Fault(FakeFamily::MainApi, "GET", PLAYLISTS_ROUTE,
                                  FakeFault::Body(playlistsAnswer, FakeResponse::JSON_TYPE));
        DialogRecorder dialogs;
        AddToPlaylistContentDialog dialog(_bed->Context());
        auto showing = dialog.ShowAsync(VideoWithId(videoId), _bed->Teacher());
        // The dialog opens inside the ShowAsync call. Page 1 has to be compared before the event
        // loop runs again, or the load could already have moved it to page 2.
        QVERIFY(dialog.IsOpen());
        QCOMPARE(dialog.ContentsSelectedIndex(), 1);
        QCOMPARE(dialog.PrimaryButtonText(), QStringLiteral("Close"));
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), 2);
        QCOMPARE(dialog.PrimaryButtonText(), QStringLiteral("Ok"));
        QCOMPARE(Names(dialog), names);
        QCOMPARE(Marks(dialog), marks);
        dialog.Click(ContentDialogButton::Primary);
        Run(std::move(showing));
        // Closing with "Ok" sends nothing: changes go out on the row clicks, not as a batch at the
        // end.
        QVERIFY(Changes().isEmpty());
    }

    // The sign of status picks the load that fails and its absolute value is the HTTP status: 500
    // fails the playlists, -500 fails the favourites with 500, and 0 fails neither.
    void loadEnds_data()
    {
        QTest::addColumn<QByteArray>("playlistsAnswer");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("page");
        // An empty list together with a null favourites answer is a successful load without rows,
        // so page 2 is expected and not the failure page.
        QTest::newRow("no playlists") << QByteArray("[]") << 0 << 2;
        QTest::newRow("playlists fail") << QByteArray() << 500 << 0;
        QTest::newRow("favourites fail") << QByteArray() << -500 << 0;
    }
    void loadEnds()
    {
        QFETCH(QByteArray, playlistsAnswer);
        QFETCH(int, status);
        QFETCH(int, page);
        if (!playlistsAnswer.isEmpty()) {
            _bed->Service().Fault(FakeFamily::MainApi, "GET", PLAYLISTS_ROUTE,
                                  FakeFault::Body(playlistsAnswer, FakeResponse::JSON_TYPE));
            _bed->Service().Fault(FakeFamily::MainApi, "GET", FAVOURITES_ROUTE, FakeFault::JsonNull());
        }
        // One failed load is enough for page 0 without rows: with -500 the playlists still arrive,
        // yet Playlists() stays empty.
        if (status)
            _bed->Service().Fault(FakeFamily::MainApi, "GET", status > 0 ? PLAYLISTS_ROUTE : FAVOURITES_ROUTE,
                                  FakeFault::Status(std::abs(status)));
        DialogRecorder dialogs;
        AddToPlaylistContentDialog dialog(_bed->Context());
        auto showing = dialog.ShowAsync(VideoWithId(IN_TWO), _bed->Teacher());
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), page);
        QCOMPARE(dialog.PrimaryButtonText(), QStringLiteral("Ok"));
        QVERIFY(dialog.Playlists()->isEmpty());
        dialog.Click(ContentDialogButton::Primary);
        Run(std::move(showing));
    }

    void addAndRemove()
    {
        DialogRecorder dialogs;
        AddToPlaylistContentDialog dialog(_bed->Context());
        auto showing = dialog.ShowAsync(VideoWithId(IN_ONE), _bed->Teacher());
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), 2);
        Click(dialog, 2); // Maths warm-ups: added
        QCOMPARE(Marks(dialog), (QList<bool>{false, true, true}));
        // Waiting for each request before the next click fixes the order of the log. Without it
        // the three requests could arrive in another order and the list comparison below would be
        // unreliable.
        QTRY_COMPARE(Changes().size(), 1);
        Click(dialog, 1); // Year 5 Science: removed
        QTRY_COMPARE(Changes().size(), 2);
        Click(dialog, 0); // the favourites: added
        QTRY_COMPARE(Changes().size(), 3);
        const QByteArray video = IN_ONE.toLatin1();
        // The mark before the click decides the method: unmarked rows send POST, the marked one
        // DELETE. The favourites have a path of their own, without a playlist id.
        QCOMPARE(Changes(), (QByteArrayList{"POST /v1/playlists/" + MATHS + "/videos/" + video,
                                            "DELETE /v1/playlists/" + YEAR5 + "/videos/" + video,
                                            "POST /v1/favourites/videos/" + video}));
        QCOMPARE(Marks(dialog), (QList<bool>{true, false, true}));
        dialog.Click(ContentDialogButton::Primary);
        Run(std::move(showing));

        // Showing again reads the true state.
        auto again = dialog.ShowAsync(VideoWithId(IN_ONE), _bed->Teacher());
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), 2);
        QCOMPARE(Marks(dialog), (QList<bool>{true, false, true}));
        dialog.Hide();
        Run(std::move(again));
    }

    void failedChangePutsTheMarkBack()
    {
        // The "*" covers POST and DELETE, and the placeholders cover both playlists, so the add
        // and the removal fail alike. The loads use other routes and still succeed.
        _bed->Service().Fault(FakeFamily::MainApi, "*", PLAYLIST_VIDEO_ROUTE, FakeFault::Status(500));
        DialogRecorder dialogs;
        AddToPlaylistContentDialog dialog(_bed->Context());
        auto showing = dialog.ShowAsync(VideoWithId(IN_ONE), _bed->Teacher());
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), 2);
        Click(dialog, 2);
        // The mark must change at the click, ahead of the answer. A wait between the click and
        // this check would let the failure put it back first.
        QVERIFY(dialog.Playlists()->at(2)->IsSelected());
        Click(dialog, 1);
        QVERIFY(!dialog.Playlists()->at(1)->IsSelected());
        QTRY_COMPARE(Changes().size(), 2);
        // The clicks lead from {false, true, false} through {false, true, true} to {false, false,
        // true}; each failure then restores its own row. This needs a retrying comparison, since a
        // request is logged before its failure gets back to the row.
        QTRY_COMPARE(Marks(dialog), (QList<bool>{false, true, false}));
        // No message: a failed change only shows in its row.
        QCOMPARE(dialogs.Shown().size(), 1);
        dialog.Hide();
        Run(std::move(showing));
    }

    void doubleClickSendsOneRequest()
    {
        // The delay keeps the first POST unanswered while the second click arrives.
        _bed->Service().Fault(FakeFamily::MainApi, "POST", PLAYLIST_VIDEO_ROUTE,
                              FakeFault::Delay(std::chrono::milliseconds(300)));
        DialogRecorder dialogs;
        AddToPlaylistContentDialog dialog(_bed->Context());
        auto showing = dialog.ShowAsync(VideoWithId(IN_ONE), _bed->Teacher());
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), 2);
        Click(dialog, 2);
        Click(dialog, 2);
        QTRY_COMPARE(Changes().size(), 1);
        // Longer than the 300 ms delay, so a second request held back until the first answer would
        // have been sent by now, and the row is free for the click below.
        QTest::qWait(500);
        QCOMPARE(Changes().size(), 1);
        // Still marked, so the second click was dropped altogether: it neither sent a request nor
        // turned the mark back.
        QVERIFY(dialog.Playlists()->at(2)->IsSelected());
        // Once the change is done the row takes clicks again.
        Click(dialog, 2);
        QTRY_COMPARE(Changes().size(), 2);
        QVERIFY(Changes().last().startsWith("DELETE"));
        dialog.Hide();
        Run(std::move(showing));
    }

    void changeGoesOnAfterClosing()
    {
        _bed->Service().Fault(FakeFamily::MainApi, "POST", PLAYLIST_VIDEO_ROUTE,
                              FakeFault::Delay(std::chrono::milliseconds(200)));
        DialogRecorder dialogs;
        // Held by pointer so that the test can destroy the dialog while the change is still under
        // way.
        auto dialog = std::make_unique<AddToPlaylistContentDialog>(_bed->Context());
        auto showing = dialog->ShowAsync(VideoWithId(IN_ONE), _bed->Teacher());
        QTRY_COMPARE(dialog->ContentsSelectedIndex(), 2);
        // Fetched now, because the mark is read after the dialog is gone and Playlists() can no
        // longer be asked.
        const auto row = dialog->Playlists()->at(2);
        Click(*dialog, 2);
        dialog->Click(ContentDialogButton::Primary);
        Run(std::move(showing));
        dialog.reset();
        QTRY_COMPARE(Changes().size(), 1);
        // With the answer delayed by 200 ms, 300 ms lets it arrive after the dialog's destruction.
        // A mark that is still set shows that closing did not undo the change.
        QTest::qWait(300);
        QVERIFY(row->IsSelected());
    }

    void secondShowingWaitsForTheFirstLoad()
    {
        // Only the first load is slow. The second showing's own load is answered without the
        // delay, so any long wait would come from the first.
        _bed->Service().Fault(FakeFamily::MainApi, "GET", PLAYLISTS_ROUTE,
                              FakeFault::Delay(std::chrono::seconds(3)).OnlyCall(1));
        DialogRecorder dialogs;
        AddToPlaylistContentDialog dialog(_bed->Context());
        auto first = dialog.ShowAsync(VideoWithId(IN_TWO), _bed->Teacher());
        // The first load must have reached the service before the dialog is hidden; otherwise the
        // slow answer could fall to the second load and the count of 2 below would not hold.
        QTRY_COMPARE(_bed->Requests("/v1/playlists").size(), 1);
        // Closing leaves the load running; the next showing cancels it and waits for it.
        dialog.Hide();
        auto second = dialog.ShowAsync(VideoWithId(IN_ONE), _bed->Teacher());
        // The limit of 2000 is below the three-second delay, so the first showing must end without
        // waiting for its slow answer.
        Run(std::move(first), 2000);
        // The cancelled load must not set a page: the dialog now belongs to the second showing,
        // which is still loading.
        QCOMPARE(dialog.ContentsSelectedIndex(), 1);
        QTRY_COMPARE(dialog.ContentsSelectedIndex(), 2);
        QCOMPARE(_bed->Requests("/v1/playlists").size(), 2);
        // The marks tell whose load won: IN_ONE gives {false, true, false}, while a leftover from
        // the first video, IN_TWO, would mark the favourites as well.
        QCOMPARE(Marks(dialog), (QList<bool>{false, true, false}));
        dialog.Hide();
        Run(std::move(second));
    }
};

QTEST_MAIN(TestAddToPlaylistContentDialog)
#include "tst_AddToPlaylistContentDialog.moc"
