#pragma once
// The curriculum browser's client on the main API of the user's region: the data version,
// the learning-area tree, and the videos, video counts and links of curriculum nodes. Its
// time-out is the short one: the browser would rather fail fast than hang.
#include "records/AssignedCurriculums.h"
#include "records/CurriculumLearningAreas.h"
#include "records/CurriculumVersion.h"
#include "records/CurriculumVideo.h"
#include "records/CurriculumVideoCount.h"
#include "records/LoginToken.h"
#include "rest/OnlineApis.h"

#include <QList>
#include <QUuid>
#include <memory>
#include <optional>

namespace OnlineApis {

// Every result is "no result" (nullopt, null) when the answer is JSON null; lists keep the
// answer's order. Ids always appear in the address, the empty GUID as all zeros.
class TamselApis : public SignedInApi
{
public:
    using VideoList = QList<std::shared_ptr<CurriculumVideo>>;

    // Fails with a format error when the endpoint text is not an absolute address.
    TamselApis(const QString& endpointText, LoginToken loginToken);

    QCoro::Task<std::optional<CurriculumVersion>> GetVersion(CancellationToken cancelToken) const;
    QCoro::Task<std::optional<VideoList>> GetRecommendedVideos(QUuid libraryId,
                                                               CancellationToken cancelToken) const;
    QCoro::Task<std::optional<VideoList>> GetRecentlyAdded(QUuid libraryId,
                                                           CancellationToken cancelToken) const;
    QCoro::Task<std::shared_ptr<CurriculumLearningAreas>>
    GetLearningAreas(CancellationToken cancelToken) const;
    QCoro::Task<std::optional<QList<CurriculumVideoCount>>>
    GetVideoCountForLibraries(QUuid libId, QUuid yearId, QUuid strandId, QUuid substrandId,
                              CancellationToken cancelToken) const;
    // The page is sent as given; the server chooses the page size.
    QCoro::Task<std::optional<VideoList>> SearchVideosByLibraryId(QUuid libId, QUuid yearId, QUuid strandId,
                                                                  QUuid substrandId, qint32 page,
                                                                  CancellationToken cancelToken) const;
    // The shared inter-school collection, which has no library id.
    QCoro::Task<std::optional<VideoList>> SearchVideosInCommonry(QUuid yearId, QUuid strandId,
                                                                 QUuid substrandId, qint32 page,
                                                                 CancellationToken cancelToken) const;
    QCoro::Task<std::optional<QList<std::shared_ptr<AssignedCurriculums>>>>
    GetVideoLinks(QString trackingCode, CancellationToken cancelToken) const;

protected:
    // The bearer header, and the short time-out.
    void SetDefaultPropertiesForClient(RestClient& client) const override;
};

} // namespace OnlineApis
