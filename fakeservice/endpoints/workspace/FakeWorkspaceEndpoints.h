#pragma once
// The separate workspace endpoint: items by id ("/workspaces/{id}"), by tracking code and
// user ("/workspace/resources/{trackingCode}?useremail=..."), and registering a new item
// ("POST /workspaces"). The application's configuration has no host for it, so it shares
// the main API's host, where none of its paths clash. Seeded from "WorkspaceEndpoint"
// (workspace.json beside it); every route wants the key in "x-workspaces-auth-token".
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>

class FakeService;
struct FakeRequest;
struct FakeResponse;

class FakeWorkspaceEndpoints
{
public:
    // Throws std::runtime_error when the seed section is missing or malformed.
    static std::shared_ptr<FakeWorkspaceEndpoints> Install(FakeService& service);

    QString key;
    // WorkspaceItem records as the service keeps them.
    QList<QJsonObject> items;

private:
    explicit FakeWorkspaceEndpoints(FakeService& service) : _service(service) {}
    void GetItem(const FakeRequest& request, FakeResponse& response);
    void GetItemByUser(const FakeRequest& request, FakeResponse& response);
    void Register(const FakeRequest& request, FakeResponse& response);

    FakeService& _service;
};
