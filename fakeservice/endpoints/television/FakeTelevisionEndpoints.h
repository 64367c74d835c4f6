#pragma once
// The curated television catalogue of the main API: featured topic, pages of topics and
// subjects, curators, pages of programmes, and programme share codes, from the
// "TelevisionCatalogue" seed section. The routes want the catalogue key in
// "x-api-auth-token", not a bearer token.
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <memory>

class FakeService;
struct FakeRequest;
struct FakeResponse;

class FakeTelevisionEndpoints
{
public:
    static std::shared_ptr<FakeTelevisionEndpoints> Install(FakeService& service);

    QString CatalogueKey();
    void SetCatalogueKey(const QString& key);
    // The share requests received, in order, as their JSON bodies.
    QList<QJsonObject> Shares();

private:
    explicit FakeTelevisionEndpoints(FakeService& service);

    void GetFeatured(const FakeRequest& request, FakeResponse& response);
    void GetTopics(const FakeRequest& request, FakeResponse& response);
    void GetTopicProgrammes(const FakeRequest& request, FakeResponse& response);
    void GetSubjects(const FakeRequest& request, FakeResponse& response);
    void GetSubjectProgrammes(const FakeRequest& request, FakeResponse& response);
    void GetCurators(const FakeRequest& request, FakeResponse& response);
    void GetCurator(const FakeRequest& request, FakeResponse& response);
    void Share(const FakeRequest& request, FakeResponse& response);

    bool HasKey(const FakeRequest& request, FakeResponse& response) const;
    // A page of the list as {"data": [...], "Pagination": {...}}; 400 for a bad limit or page.
    void ListPage(const QList<QJsonObject>& list, const FakeRequest& request, FakeResponse& response) const;
    // {"Data": [...], "Pagination": {...}} of the programmes with these ids.
    QJsonObject Programmes(const QJsonArray& ids, int page) const;
    // A topic or subject as listed: its first programmes in the short programme form.
    QJsonObject Listed(const QJsonObject& entry) const;
    static const QJsonObject* FindById(const QList<QJsonObject>& list, int id);

    FakeService& _service;
    QString _key;
    int _pageSize = 20;
    int _previewCount = 3;
    QList<QJsonObject> _programmes;
    QList<QJsonObject> _topics;
    QList<QJsonObject> _subjects;
    QList<QJsonObject> _curators;
    QMap<QString, QString> _shareCodes;
    QList<QJsonObject> _shares;
};
