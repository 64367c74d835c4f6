// The answer records of the curriculum, television-catalogue, recorded-television,
// notification and cache-server endpoints.
#include "foundation/JsonMapper.h"
#include "records/CacheServerRecords.h"
#include "records/CurriculumRecords.h"
#include "records/NotificationRecords.h"
#include "records/RecordedTelevisionRecords.h"
#include "records/TelevisionRecords.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>
#include <QtTest>

// Reads JSON text or fixtures into the answer records, checks the typed fields, and in many tests
// writes the record out again to check the names and values that go back. Written JSON is mostly
// parsed again before it is compared, so spacing and member order do not matter. The cases centre
// on what a loose conversion would lose: missing against null against empty, exact key spelling,
// large integers, and values of no fixed type. Input that a field cannot hold has to raise
// JsonException. The tests share no state and can run alone.
class TestAnswerRecords : public QObject
{
    Q_OBJECT

private slots:
    void topicsFillTheirLowerCaseField()
    {
        const auto topics = JsonMapper::Deserialize<TVTopics>(TestSupport::Fixture("records/tv-topics.json"));
        QCOMPARE(topics.data.size(), 1);
        QVERIFY(topics.Pagination);
        QCOMPARE(topics.Pagination->PageSize, 20);
        const TVTopic& topic = topics.data.first();
        QCOMPARE(topic.Name, QStringLiteral("Science & Nature"));
        QVERIFY(topic.IsFeatured);
        QCOMPARE(topic.IssueDate->timeSpec(), Qt::UTC);
        // An absent or null date leaves the field unset, whereas IssueDate above is dereferenced
        // and must have a value.
        QVERIFY(!topic.DatePublished);
        QCOMPARE(topic.Banner->Text, QStringLiteral("Banner"));
        QCOMPARE(topic.Programmes.first().Id, 42);
        QCOMPARE(topic.Programmes.first().CridItem, QJsonValue(QStringLiteral("crid://item/1")));
        const QJsonObject written = JsonMapper::Parse(JsonMapper::Serialize(topics)).object();
        // Both halves matter: reading could accept either case, but the record has to be written
        // with the lower-case name.
        QVERIFY(written.contains("data") && !written.contains("Data"));
    }

    void featuredAndProgrammesKeys()
    {
        // "Data" of a page of programmes matches in any case; "isFeatured" is spelled so.
        const auto featured = JsonMapper::Deserialize<TVFeatured>(
            R"({"isFeatured":true,"Programmes":{"data":[{"Id":1},{"Id":2}],"pagination":{"Page":2}}})");
        QVERIFY(featured.isFeatured);
        QCOMPARE(featured.Programmes->Data->size(), 2);
        QCOMPARE(featured.Programmes->Pagination->Page, 2);
        const QJsonObject json = JsonMapper::Parse(JsonMapper::Serialize(featured)).object();
        QVERIFY(json.contains("isFeatured"));
        // Came in as "data" and goes out as "Data": the field's own spelling decides what is
        // written, whatever case was read.
        QVERIFY(json.value("Programmes").toObject().contains("Data"));
        // QJsonObject::value gives Undefined for an absent key, and isNull() is false for that. So
        // this proves that the unset Banner is written as an explicit null and not left out.
        QVERIFY(json.value("Banner").isNull());
        QVERIFY(JsonMapper::Deserialize<TVSubject>(R"({"IsFeatured":true})").IsFeatured);
        // A page without its list is told from an empty one.
        QVERIFY(!JsonMapper::Deserialize<TVProgrammes>(R"({"Pagination":{"Page":1}})").Data);
        // Compared with an optional that holds an empty list, because an optional without a value
        // would not be equal to it.
        QCOMPARE(JsonMapper::Deserialize<TVProgrammes>(R"({"Data":[]})").Data, std::optional(QList<TVProgrammesData>()));
    }

    void curatorsTellAMissingListFromAnEmptyOne_data()
    {
        // The count column uses -1 for a list that is missing, which a size can never be. Zero
        // then stands for a list that is present but empty.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("count");
        QTest::newRow("no member") << QByteArray("{}") << -1;
        QTest::newRow("null") << QByteArray(R"({"data":null})") << -1;
        QTest::newRow("empty") << QByteArray(R"({"data":[]})") << 0;
        QTest::newRow("one") << QByteArray(R"({"data":[{"Id":3}]})") << 1;
    }
    void curatorsTellAMissingListFromAnEmptyOne()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, count);
        const auto curators = JsonMapper::Deserialize<TVCurators>(json);
        QCOMPARE(curators.data ? int(curators.data->size()) : -1, count);
        // Written back, a missing list is null and an empty one stays empty.
        const QJsonValue written = JsonMapper::Parse(JsonMapper::Serialize(curators)).object().value("data");
        // An omitted member would be Undefined and not null, so this also requires "data" to be
        // written when there is no list.
        QCOMPARE(written.isNull(), count < 0);
        // toArray() on null gives an empty array, hence the clamp: for a count of -1 both sides
        // are 0.
        QCOMPARE(written.toArray().size(), qMax(count, 0));
    }

    void objectValuesAreKeptAsReceived_data()
    {
        // Each row is raw JSON text, so the string in the first one carries its own quotes and can
        // be spliced into an object as it is.
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("text") << QByteArray(R"("a")");
        QTest::newRow("number") << QByteArray("12.5");
        QTest::newRow("object") << QByteArray(R"({"k":[1,{"n":null}]})");
        QTest::newRow("array") << QByteArray(R"([true,"x",3])");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("bool") << QByteArray("false");
    }
    void objectValuesAreKeptAsReceived()
    {
        QFETCH(QByteArray, value);
        // A bare scalar such as 12.5 is not an object or array, so it goes through ParseValue and
        // not through Parse(...).object().
        const QJsonValue expected = JsonMapper::ParseValue(value);
        // The same value fills two members. For the number row this gives
        // {"Tags":12.5,"Audience":12.5}, and both fields must equal the value parsed on its own.
        const QByteArray json = "{\"Tags\":" + value + ",\"Audience\":" + value + "}";
        const auto programme = JsonMapper::Deserialize<TVProgrammesData>(json);
        QCOMPARE(programme.Tags, expected);
        QCOMPARE(programme.Audience, expected);
        const QJsonObject written = JsonMapper::Parse(JsonMapper::Serialize(programme)).object();
        QCOMPARE(written.value("Tags"), expected);
        const auto recorded = JsonMapper::Deserialize<SkyvProgramme>("{\"CridItem\":" + value +
                                                                     ",\"CridSeries\":" + value + "}");
        QCOMPARE(recorded.CridItem, expected);
        QCOMPARE(JsonMapper::Parse(JsonMapper::Serialize(recorded)).object().value("CridSeries"), expected);
    }

    void learningAreasDictionaryKeepsKeysAndOrder()
    {
        const QUuid subject = QUuid::fromString(QStringLiteral("aaaaaaaa-0000-0000-0000-000000000001"));
        const QUuid year = QUuid::fromString(QStringLiteral("bbbbbbbb-0000-0000-0000-000000000002"));
        CurriculumLearningAreasDictionary dictionary;
        dictionary.Version = QStringLiteral("v3");
        dictionary.Subjects = std::make_shared<ObservableCollection<CurriculumSubject>>();
        dictionary.Subjects->Add({subject, QStringLiteral("Science")});
        auto years = std::make_shared<ObservableCollection<CurriculumYear>>();
        // Deliberately not in alphabetical order: a round trip that sorted the years would give 7,
        // 8, 9 and fail the comparison of Items() below.
        for (const char* name : {"Year 9", "Year 7", "Year 8"})
            years->Add({subject, QUuid::createUuid(), QString::fromLatin1(name)});
        dictionary.Years.insert(subject, years);
        // A key whose collection is null, to be told apart from a key that is not there.
        dictionary.Strands.insert(year, nullptr);

        const QByteArray text = JsonMapper::Serialize(dictionary);
        const QJsonObject json = JsonMapper::Parse(text).object();
        // QUuid's default text form has braces, but the dictionary keys must be written without
        // them.
        QVERIFY(
            json.value("Years").toObject().contains(QStringLiteral("aaaaaaaa-0000-0000-0000-000000000001")));
        QVERIFY(json.value("SubStrands").toObject().isEmpty());

        const auto back = JsonMapper::Deserialize<CurriculumLearningAreasDictionary>(text);
        QCOMPARE(back.Version, QStringLiteral("v3"));
        QCOMPARE(back.Subjects->Items(), dictionary.Subjects->Items());
        QCOMPARE(back.Years.keys(), QList<QUuid>{subject});
        QCOMPARE(back.Years.value(subject)->Items(), years->Items());
        // value() returns a null pointer for an unknown key as well, so contains() is needed to
        // show that the entry itself survived.
        QVERIFY(back.Strands.contains(year) && !back.Strands.value(year));
        // A key that does not parse as a GUID fails the whole read; the entry is not skipped or
        // stored under a null id.
        QVERIFY_THROWS_EXCEPTION(JsonException, JsonMapper::Deserialize<CurriculumLearningAreasDictionary>(
                                                    R"({"Years":{"not-a-guid":[]}})"));
    }

    void learningAreasAndAssignedCurriculums()
    {
        const auto areas = JsonMapper::Deserialize<std::shared_ptr<CurriculumLearningAreas>>(
            R"({"Version":"1","Years":[{"Id":null,"Name":"Y1"}],"Subjects":null})");
        QCOMPARE(areas->Years().first().Name, QStringLiteral("Y1"));
        // Here a null list reads as an empty one, unlike the optional lists of the television
        // records, which keep the difference.
        QVERIFY(areas->Subjects().isEmpty());
        const auto assigned = JsonMapper::Deserialize<QList<std::shared_ptr<AssignedCurriculums>>>(
            R"([{"Curriculums":["ACSSU1","ACSSU2"]}])");
        QCOMPARE(assigned.first()->Curriculums(), (QStringList{"ACSSU1", "ACSSU2"}));
        const auto video =
            JsonMapper::Deserialize<std::shared_ptr<CurriculumVideo>>(R"({"CurriculumCodes":["c"]})");
        QCOMPARE(video->CurriculumCodes(), QStringList{"c"});
        // The JSON has no such member, so true is what the record gives by itself.
        QVERIFY(video->HasMoreButton());
    }

    void recordedTelevisionAnswers()
    {
        const auto channels = JsonMapper::Deserialize<QList<SkyvChannel>>(
            R"([{"Id":9007199254740993,"SortOrder":2,"StartDate":"2024-01-01T00:00:00","EndDate":null}])");
        // This is 2 to the power of 53 plus 1, the first whole number a double cannot hold. An id
        // that passed through a double would come out as 9007199254740992.
        QCOMPARE(channels.first().Id, 9007199254740993LL);
        QVERIFY(channels.first().StartDate && !channels.first().EndDate);
        const auto hit =
            JsonMapper::Deserialize<SkyvSubTitleHit>(R"({"HitStartTime":90000,"SrtFragment":null})");
        QCOMPARE(hit.HitStartTime, 90000);
        // isNull() is true for a null QString but not for an empty one, so the JSON null is kept
        // as such.
        QVERIFY(hit.SrtFragment.isNull());
    }

    void cacheDeviceAddresses()
    {
        const auto devices = JsonMapper::Deserialize<QList<PlaybackDevice>>(
            TestSupport::Fixture("records/cache-devices.json"));
        QCOMPARE(devices.size(), 1);
        // A reference into the device's own address object, valid as long as the devices list
        // lives.
        const DeviceIpAddressViewModel& addresses = *devices.first().IpAddresses;
        QCOMPARE(addresses.HttpAddress(), QStringLiteral("http://10.1.2.3:9053"));
        // The address is put together even when there is no host to put in it, leaving the scheme
        // and the port.
        QCOMPARE(addresses.HttpsAddress(), QStringLiteral("https://:443"));
        QCOMPARE(devices.first().PlaybackInformation->PlaybackQuality, DownloadQuality::RESOLUTION_720P);
        // The composed addresses are written out as members too, so a reader of the JSON gets the
        // same text as the accessors give.
        const QJsonObject written = JsonMapper::Parse(JsonMapper::Serialize(devices.first()))
                                        .object()
                                        .value("IpAddresses")
                                        .toObject();
        QCOMPARE(written.value("HttpAddress").toString(), QStringLiteral("http://10.1.2.3:9053"));
        QCOMPARE(written.value("HttpsAddress").toString(), QStringLiteral("https://:443"));
    }

    void portsOutsideSixteenBitsFail()
    {
        // 65536 is one above the largest 16-bit port and -1 one below the smallest. Both must
        // raise and not wrap around to 0 or 65535, while 65535 itself is accepted.
        QVERIFY_THROWS_EXCEPTION(JsonException,
                                 JsonMapper::Deserialize<DeviceIpAddressViewModel>(R"({"HttpPort":65536})"));
        QVERIFY_THROWS_EXCEPTION(JsonException,
                                 JsonMapper::Deserialize<DeviceIpAddressViewModel>(R"({"HttpsPort":-1})"));
        QCOMPARE(JsonMapper::Deserialize<DeviceIpAddressViewModel>(R"({"HttpPort":65535})").HttpPort, 65535);
    }

    void notificationFromALaunchArgument()
    {
        const auto notification = JsonMapper::Deserialize<std::shared_ptr<PushNotificationData>>(
            R"({"UserId":5,"AlertType":3,"Name":"New video","NotificationType":"WORKSPACE_ITEM","Id":18446744073709551615,
                "DateCreated":"2024-03-01T10:00:00Z"})");
        QVERIFY(!notification->IsRead());
        QCOMPARE(notification->AlertType(), NotificationAlertType::Info);
        // The Id in the text is the largest unsigned 64-bit value. It fits neither a signed 64-bit
        // integer nor a double exactly, so it has to be read as unsigned.
        QCOMPARE(notification->Id(), std::numeric_limits<quint64>::max());
        QSignalSpy spy(notification.get(), &NotifyingRecord::PropertyChanged);
        notification->SetIsRead(true);
        notification->SetName(QStringLiteral("silent"));
        // Two setters but one signal: SetIsRead announces its change, SetName stores the name
        // without raising PropertyChanged.
        QCOMPARE(spy.count(), 1);
        // An AlertType outside the accepted range raises an exception instead of being cast to the
        // enum.
        QVERIFY_THROWS_EXCEPTION(
            JsonException,
            JsonMapper::Deserialize<std::shared_ptr<PushNotificationData>>(R"({"AlertType":40000})"));
    }

    void statusUpdateTravelsAsNumbers()
    {
        PushNotificationStatusUpdateRequest request;
        // A default request writes its status as the number 0. An omitted member would be
        // Undefined and would not compare equal.
        QCOMPARE(JsonMapper::Parse(JsonMapper::Serialize(request)).object().value("From"), QJsonValue(0));
        QCOMPARE(
            JsonMapper::Parse(JsonMapper::Serialize(request)).object().value("ReceivedBefore").toString(),
            QStringLiteral("0001-01-01T00:00:00"));
        request.From = NotificationStatus::Received;
        request.To = NotificationStatus::Read;
        request.ReceivedBefore = QDateTime(QDate(2024, 3, 1), QTime(8, 0), Qt::UTC);
        const QJsonObject json = JsonMapper::Parse(JsonMapper::Serialize(request)).object();
        // The enum travels by value: Received is 1, Seen is 2 and Read is 3. Renumbering the
        // enumerators would change what is sent.
        QCOMPARE(json.value("From"), QJsonValue(1));
        QCOMPARE(json.value("To"), QJsonValue(3));
        QCOMPARE(json.value("ReceivedBefore").toString(), QStringLiteral("2024-03-01T08:00:00Z"));
        QCOMPARE(JsonMapper::Deserialize<PushNotificationStatusUpdateRequest>(R"({"To":2})").To,
                 NotificationStatus::Seen);
        // A date that cannot be null refuses null.
        QVERIFY_THROWS_EXCEPTION(JsonException, JsonMapper::Deserialize<PushNotificationStatusUpdateRequest>(
                                                    R"({"ReceivedBefore":null})"));
    }
};

// The records need no window or display, so a core application is enough.
QTEST_GUILESS_MAIN(TestAnswerRecords)
#include "tst_AnswerRecords.moc"
