#include "rest/UploadApis.h"

#include "foundation/JsonMapper.h"
#include "rest/RestKeySetting.h"

namespace {

RestKeySetting& UploadKeySetting()
{
    static RestKeySetting setting(UploadApis::DEFAULT_UPLOAD_KEY, Config::UPLOAD_KEY);
    return setting;
}

} // namespace

UploadApis::UploadApis(const QString& endpointText) : RestApi(endpointText) {}

QString UploadApis::UploadKey()
{
    return UploadKeySetting().Value();
}

void UploadApis::SetUploadKey(QString key)
{
    UploadKeySetting().Set(std::move(key));
}

RestHeader UploadApis::_uploadAuthorizationHeader()
{
    return {QStringLiteral("x-upload-auth-key"), UploadKey()};
}

void UploadApis::SetDefaultPropertiesForClient(RestClient& client) const
{
    client.AddDefaultHeader(_uploadAuthorizationHeader());
}

MultipartFormData UploadApis::ChunkForm(const QUuid& sessionId, const ::UploadChunk& chunk)
{
    MultipartFormData form;
    form.AddText(SESSION_ID_PART, RestArgs::Guid(sessionId));
    form.AddText(COUNT_PART, RestArgs::Int(chunk.Count));
    form.AddText(CHUNK_INDEX_PART, RestArgs::Int(chunk.ChunkIndex));
    form.AddFile(BYTES_PART, BYTES_FILE_NAME, chunk.Bytes, MultipartFormData::OCTET_STREAM);
    return form;
}

QCoro::Task<UploadRequest> UploadApis::RequestUpload(UploadFileMetadata metadata,
                                                     CancellationToken cancellationToken) const
{
    RestRequest request("POST", RestArgs::WithVersion(ApiVersion, QStringLiteral("/upload")));
    request.SetContent(JsonMapper::Serialize(metadata),
                       (MimeJson + QStringLiteral("; charset=utf-8")).toLatin1());
    const auto answer = co_await Send<UploadResponse>(std::move(request), cancellationToken);
    if (!answer)
        throw JsonException(QStringLiteral("The upload service answered null: no upload session to open."));
    UploadRequest session;
    session.SessionId = answer->SessionId;
    session.ExternalId = answer->ExternalId;
    co_return session;
}

QCoro::Task<std::optional<UploadResponse>> UploadApis::UploadChunk(QUuid sessionId, ::UploadChunk chunk,
                                                                   CancellationToken cancellationToken) const
{
    RestRequest request("POST", RestArgs::WithVersion(ApiVersion, QStringLiteral("/uploadchunk")));
    // The service may accept or refuse a chunk on its head alone. Qt's client does not wait
    // for the interim "100 Continue" and sends the body at once, which HTTP allows.
    request.AddHeader(QStringLiteral("Expect"), QStringLiteral("100-continue"));
    const MultipartFormData form = ChunkForm(sessionId, chunk);
    request.SetContent(form.Body(), form.ContentType());
    co_return co_await Send<UploadResponse>(std::move(request), cancellationToken);
}
