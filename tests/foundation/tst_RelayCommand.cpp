/*
 * Exercises RelayCommand's construction and execution, and the AddRange and DeselectAll helpers of
 * ExtensionMethods, without a GUI application. The command tests count or catch what Execute does,
 * the list test listens to the model's own insert signals, and the selection test hands its helper
 * a QObject with a SelectedIndex property. The test slots share no state, so they can run in any
 * order.
 */
#include "core/ExtensionMethods.h"
#include "foundation/RelayCommand.h"
#include "platform/system/Errors.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Stands in for a list view: counts writes of its selection.
class FakeListView : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int SelectedIndex READ SelectedIndex WRITE SetSelectedIndex)
public:
    int SelectedIndex() const { return _index; }
    void SetSelectedIndex(int index)
    {
        _index = index;
        // Counts a write of the value already held too, so a redundant write shows.
        ++writes;
    }
    int writes = 0;

private:
    int _index = -1;
};
} // namespace

class tst_RelayCommand : public QObject
{
    Q_OBJECT
private slots:
    void canExecuteFollowsThePredicate_data()
    {
        QTest::addColumn<int>("predicate"); // -1 none, 0 false, 1 true
        QTest::addColumn<bool>("expected");
        QTest::newRow("no predicate") << -1 << true;
        QTest::newRow("says no") << 0 << false;
        QTest::newRow("says yes") << 1 << true;
    }

    void canExecuteFollowsThePredicate()
    {
        QFETCH(int, predicate);
        QFETCH(bool, expected);
        int runs = 0;
        auto action = [&] { ++runs; };
        // Row -1 takes the constructor without a predicate, which must behave as "yes".
        std::unique_ptr<RelayCommand> command =
            predicate < 0 ? std::make_unique<RelayCommand>(action)
                          : std::make_unique<RelayCommand>(action, [predicate] { return predicate == 1; });
        QCOMPARE(command->CanExecute(QVariant()), expected);
        // Execute never consults CanExecute.
        command->Execute(QStringLiteral("ignored"));
        QCOMPARE(runs, 1);
    }

    void missingActionNamesExecute()
    {
        try {
            // The braces make this an empty function object; with parentheses the line would
            // declare a function and construct nothing.
            RelayCommand command(std::function<void()>{});
            QFAIL("expected ArgumentNullException");
        } catch (const ArgumentNullException& e) {
            QCOMPARE(e.ParamName(), QStringLiteral("execute"));
        }
    }

    void parameterlessCommandHasNothingToRun()
    {
        RelayCommand command;
        QVERIFY(command.CanExecute());
        // An empty command still reports that it can execute; the failure comes from Execute.
        QVERIFY_THROWS_EXCEPTION(NullReferenceException, command.Execute());
    }

    void addRangeNotifiesPerItemInOrder()
    {
        ObservableCollection<QString> list;
        QList<int> insertedRows;
        connect(&list, &QAbstractItemModel::rowsInserted, this,
                [&](const QModelIndex&, int first, int last) {
                    // Equal ends mean one row per signal; a single batch insert would report 0 to
                    // 2.
                    QCOMPARE(first, last);
                    insertedRows << first;
                });
        ExtensionMethods::AddRange(list, QStringList{"a", "b", "c"});
        QCOMPARE(insertedRows, QList<int>({0, 1, 2}));
        QCOMPARE(list.Items(), QList<QString>({"a", "b", "c"}));
        QCOMPARE(list.data(list.index(1), ObservableCollectionBase::ItemRole).toString(), QStringLiteral("b"));
    }

    void deselectAllOnlyWritesWhenSomethingIsSelected()
    {
        FakeListView view;
        ExtensionMethods::DeselectAll(&view);
        QCOMPARE(view.writes, 0);
        view.SetSelectedIndex(2);
        ExtensionMethods::DeselectAll(&view);
        QCOMPARE(view.SelectedIndex(), -1);
        // One write is the test's own and one the helper's; the first DeselectAll added none.
        QCOMPARE(view.writes, 2);
    }
};

QTEST_GUILESS_MAIN(tst_RelayCommand)
#include "tst_RelayCommand.moc"
