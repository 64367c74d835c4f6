// Catalogue records: the category tile text, the video and playlist constructors, and
// decoding a categories answer.
#include "foundation/JsonMapper.h"
#include "records/CatalogueRecords.h"
#include "tests/support/TestSupport.h"

#include <QtTest>

// Pins down what the records do on missing, null and odd input. Two tests are driven by data
// tables whose rows differ only in the input under study, and the others decode JSON or write a
// record and look at the resulting keys. The records are held by shared pointer or by value, as
// the mapper's template argument asks.
class TestCatalogueRecords : public QObject
{
    Q_OBJECT

private slots:
    // The figure in the text is the size of the list, not the sub-category count: 2 listed with 5
    // counted gives "2 Categories", and 4 counted without a list gives no category part at all. A
    // count of 1 takes the singular, and a zero or negative count drops its part together with the
    // comma.
    void categoryTileText_data()
    {
        QTest::addColumn<int>("listed");
        QTest::addColumn<int>("subCategoryCount");
        QTest::addColumn<int>("videoCount");
        QTest::addColumn<QString>("text");
        // listed -1: no list at all.
        QTest::newRow("two listed, five counted, one video") << 2 << 5 << 1 << "2 Categories, 1 Video";
        QTest::newRow("no list, no videos") << -1 << 0 << 0 << "";
        QTest::newRow("no list, three videos") << -1 << 4 << 3 << "3 Videos";
        QTest::newRow("empty list, one video") << 0 << 0 << 1 << "1 Video";
        QTest::newRow("one listed") << 1 << 0 << 0 << "1 Category";
        QTest::newRow("negative count") << 3 << 0 << -2 << "3 Categories";
    }
    void categoryTileText()
    {
        QFETCH(int, listed);
        QFETCH(int, subCategoryCount);
        QFETCH(int, videoCount);
        QFETCH(QString, text);
        Category category;
        Category::CategoryList list;
        for (int i = 0; i < listed; ++i)
            list.append(std::make_shared<Category>());
        // With -1 the setter is skipped, so the record keeps its constructed state, while 0 hands
        // over a list that is really empty. Both must give the same text.
        if (listed >= 0)
            category.SetSubCategories(list);
        category.SetSubCategoryCount(subCategoryCount);
        category.SetVideoCount(videoCount);
        QCOMPARE(category.VideosAndCategoriesCountMadePretty(), text);
        // QString treats a null and an empty string as equal, so the comparison above can't tell
        // them apart. The text must be empty but never null.
        QVERIFY(!category.VideosAndCategoriesCountMadePretty().isNull());
    }

    void categoriesAnswerDecodes()
    {
        const auto categories = JsonMapper::Deserialize<QList<std::shared_ptr<Category>>>(
            TestSupport::Fixture("records/categories.json"));
        QCOMPARE(categories.size(), 2);
        const auto& science = categories.at(0);
        QCOMPARE(science->Name(), QStringLiteral("Science"));
        QVERIFY(!science->ParentId());
        // The answer's count says 5 while its list holds 2, and both figures are kept as sent. The
        // tile text further down therefore shows which of them is used.
        QCOMPARE(science->SubCategoryCount(), 5);
        QCOMPARE(science->SubCategories().size(), 2);
        QCOMPARE(science->SubCategories().at(0)->ParentId(), science->Id());
        QVERIFY(science->SubCategories().at(1)->SubCategories().isEmpty());
        QCOMPARE(science->VideosAndCategoriesCountMadePretty(), QStringLiteral("2 Categories, 1 Video"));
        QCOMPARE(categories.at(1)->VideosAndCategoriesCountMadePretty(), QString());
    }

    // A key that is left out keeps the constructor's value, here an identifier that is present but
    // all zeros, whereas an explicit null removes the value. The more button starts switched on
    // and goes off only when the answer says so.
    void videoWithoutIdHasTheEmptyGuid_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("hasId");
        QTest::addColumn<bool>("hasMoreButton");
        QTest::newRow("no keys") << QByteArray("{}") << true << true;
        QTest::newRow("null id") << QByteArray(R"({"Id":null})") << false << true;
        QTest::newRow("more button off") << QByteArray(R"({"HasMoreButton":false})") << true << false;
    }
    void videoWithoutIdHasTheEmptyGuid()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, hasId);
        QFETCH(bool, hasMoreButton);
        const auto video = JsonMapper::Deserialize<std::shared_ptr<Video>>(json);
        QCOMPARE(video->Id().has_value(), hasId);
        // Reading through an empty optional is undefined, so the identifier is looked at only in
        // rows that expect one.
        if (hasId)
            QVERIFY(video->Id()->isNull());
        QCOMPARE(video->HasMoreButton(), hasMoreButton);
    }

    void newPlaylistIsWrittenWithEmptyLists()
    {
        Playlist playlist;
        // The pointer is tested first, so the emptiness check never goes through a null list.
        QVERIFY(playlist.VideoIds() && playlist.VideoIds()->isEmpty());
        QVERIFY(playlist.Videos() && playlist.Videos()->isEmpty());
        playlist.SetName(QStringLiteral("New"));
        const QJsonObject json = JsonMapper::Parse(JsonMapper::Serialize(playlist)).object();
        QCOMPARE(json.value("Name").toString(), QStringLiteral("New"));
        // This holds only for a key that is present with null. QJsonObject answers undefined for
        // an absent key, and isNull is false for that.
        QVERIFY(json.value("Id").isNull());
        QCOMPARE(json.value("VideoIds"), QJsonValue(QJsonArray()));
        QCOMPARE(json.value("Videos"), QJsonValue(QJsonArray()));
        QCOMPARE(json.value("Type"), QJsonValue(0));
        QCOMPARE(json.value("PrivacyId"), QJsonValue(0));
    }

    void playlistAnswerKeepsAMissingVideoListApart()
    {
        // An answer whose "Videos" is null has no list: the playlist service fails on it.
        const auto withoutList = JsonMapper::Deserialize<std::shared_ptr<Playlist>>(R"({"Videos":null})");
        QVERIFY(!withoutList->Videos());
        const auto withList = JsonMapper::Deserialize<std::shared_ptr<Playlist>>(
            R"({"Type":1,"VideoIds":["11111111-1111-1111-1111-111111111111",null],"Videos":[{"Title":"a"}]})");
        QCOMPARE(withList->Type(), Playlist::PlaylistType::Favourites);
        // The null entry stays in the list as an empty optional, so the size is 2 and later
        // entries keep their positions.
        QCOMPARE(withList->VideoIds()->size(), 2);
        QVERIFY(!withList->VideoIds()->at(1));
        QCOMPARE(withList->Videos()->at(0)->Title(), QStringLiteral("a"));
    }

    void shareAndWorkspaceRecords()
    {
        const auto resource = JsonMapper::Deserialize<SharedResource>(
            R"({"PrivacyId":3,"ShortenedUrl":{"Hits":4,"ShortUrl":"s.example/x"},"CustomerId":null})");
        QCOMPARE(resource.PrivacyId, 3);
        QVERIFY(resource.ShortenedUrl);
        QCOMPARE(resource.ShortenedUrl->Hits, 4);
        // An absent object leaves the optional empty instead of creating a default record.
        QVERIFY(!JsonMapper::Deserialize<SharedResource>("{}").ShortenedUrl);

        const auto size =
            JsonMapper::Deserialize<WorkspaceSize>(R"({"SizeInBytes":5000000000,"AllocationInBytes":1})");
        // 5000000000 is above 4294967295, so it would not survive a 32-bit field of either sign.
        QCOMPARE(size.SizeInBytes, 5000000000LL);
        const auto quota = JsonMapper::Deserialize<OnlineQuotaAllocation>(R"({"Allocation":10737418240})");
        QCOMPARE(quota.Allocation, 10737418240ull);
        // A negative number must be refused for the unsigned field; converted silently, -1 would
        // become 18446744073709551615.
        QVERIFY_THROWS_EXCEPTION(JsonException,
                                 JsonMapper::Deserialize<OnlineQuotaAllocation>(R"({"Allocation":-1})"));
    }
};

QTEST_GUILESS_MAIN(TestCatalogueRecords)
#include "tst_CatalogueRecords.moc"
