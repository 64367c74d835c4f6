#pragma once
// The curriculum browser's tree and videos, with the user's sign-in token. The tree comes
// as flat lists; indexed by parent id it is kept per user in
// "<user folder>/Tamsel/LearningAreasDict.json" and fetched again only when the server's
// curriculum version changes.
#include "records/CurriculumLearningAreasDictionary.h"
#include "records/LoginToken.h"
#include "rest/TamselApis.h"

#include <QLatin1String>

class Settings;

class TamselServices
{
public:
    static constexpr QLatin1String TamselFolderName{"Tamsel"};
    static constexpr QLatin1String LearningAreasDictionaryFilename{"LearningAreasDict.json"};

    // Fails when the settings' region has no main API address.
    TamselServices(Settings& settings, ::LoginToken loginToken);

    const ::LoginToken& LoginToken() const { return _loginToken; }

    // The stored tree when its version equals the server's ignoring case, or when the server
    // names no version; otherwise the tree fetched, indexed and stored (the result stands
    // also when storing it failed). Failures of either call reach the caller and leave the
    // stored file as it was.
    QCoro::Task<CurriculumLearningAreasDictionary> GetLearningAreas(CancellationToken cancellationToken,
                                                                    QString userName) const;

    QCoro::Task<std::optional<OnlineApis::TamselApis::VideoList>>
    SearchVideosByLibraryId(CancellationToken cancellationToken, QUuid libraryId, QUuid yearId,
                            QUuid strandId, QUuid subStrandId, qint32 page) const;
    QCoro::Task<std::optional<OnlineApis::TamselApis::VideoList>>
    SearchVideosInCommonry(CancellationToken cancellationToken, QUuid yearId, QUuid strandId,
                           QUuid subStrandId, qint32 page) const;
    QCoro::Task<std::optional<QList<CurriculumVideoCount>>>
    GetVideoCountForLibraries(CancellationToken cancellationToken, QUuid libraryId, QUuid yearId,
                              QUuid strandId, QUuid subStrandId) const;
    QCoro::Task<std::optional<OnlineApis::TamselApis::VideoList>>
    GetRecentlyAdded(CancellationToken cancellationToken, QUuid libraryId) const;
    QCoro::Task<std::optional<OnlineApis::TamselApis::VideoList>>
    GetRecommendedVideos(CancellationToken cancellationToken, QUuid libraryId) const;
    QCoro::Task<std::optional<QList<std::shared_ptr<AssignedCurriculums>>>>
    GetVideoLinks(CancellationToken cancellationToken, QString trackingCode) const;

private:
    // Years under their subject's id, strands under their year's, sub-strands under their
    // strand's, each in answer order; a child whose parent is missing is left out and a
    // parent without children has no key.
    static CurriculumLearningAreasDictionary Index(const CurriculumLearningAreas& learningAreas);
    // None when the file is missing, unreadable or not a dictionary.
    static std::optional<CurriculumLearningAreasDictionary>
    GetStoredLearningAreasDictionary(const QString& userName);
    // Replaces the file in one step; failures are ignored.
    static void SetStoredLearningAreasDictionary(const CurriculumLearningAreasDictionary& dictionary,
                                                 const QString& userName);

    ::LoginToken _loginToken;
    OnlineApis::TamselApis _tamselApis;
};
