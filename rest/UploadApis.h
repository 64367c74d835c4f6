#pragma once
// The upload endpoint of the user's region: open a session with the file's metadata, then
// post the file chunk by chunk as multipart forms naming the session. Authenticated by the
// fixed upload key alone; the user and school travel in the metadata.
#include "records/UploadChunk.h"
#include "records/UploadFileMetadata.h"
#include "records/UploadRequest.h"
#include "records/UploadResponse.h"
#include "rest/MultipartFormData.h"
#include "rest/RestApi.h"

#include <QUuid>
#include <optional>

class UploadApis : public RestApi
{
public:
    static inline const QString ApiVersion = QStringLiteral("v1");
    static inline const QString MimeJson = QStringLiteral("application/json");
    static inline const QString DEFAULT_UPLOAD_KEY = QStringLiteral("qjv");

    // Part names of a chunk form, in the order sent, and the file name of its bytes.
    static inline const QString SESSION_ID_PART = QStringLiteral("SessionId");
    static inline const QString COUNT_PART = QStringLiteral("Count");
    static inline const QString CHUNK_INDEX_PART = QStringLiteral("ChunkIndex");
    static inline const QString BYTES_PART = QStringLiteral("Bytes");
    static inline const QString BYTES_FILE_NAME = QStringLiteral("fileParts");

    // Throws FormatException when the endpoint text is not an absolute address.
    explicit UploadApis(const QString& endpointText);

    // The "x-upload-auth-key" value, a setting of the class (the deployment file's
    // "Keys.UploadKey" replaces the default); read at each call.
    static QString UploadKey();
    static void SetUploadKey(QString key);

    // POST v1/upload with the metadata as JSON. The session comes from the answer's SessionId
    // and ExternalId whatever its Success says; an answer of JSON null fails with JsonException.
    QCoro::Task<UploadRequest> RequestUpload(UploadFileMetadata metadata,
                                             CancellationToken cancellationToken) const;
    // POST v1/uploadchunk with "Expect: 100-continue" and the chunk form (ChunkForm).
    // No result for an answer of JSON null.
    QCoro::Task<std::optional<UploadResponse>> UploadChunk(QUuid sessionId, ::UploadChunk chunk,
                                                           CancellationToken cancellationToken) const;

    // The form of one chunk under a fresh boundary: SessionId, Count, ChunkIndex as text,
    // then Bytes as "fileParts". Offset is not sent.
    static MultipartFormData ChunkForm(const QUuid& sessionId, const ::UploadChunk& chunk);

protected:
    void SetDefaultPropertiesForClient(RestClient& client) const override;

private:
    static RestHeader _uploadAuthorizationHeader();
};
