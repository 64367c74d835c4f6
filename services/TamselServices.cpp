/*
 * Keeps the curriculum tree in step with the server and forwards the video look-ups to the same
 * client. GetLearningAreas asks for the server's version, reads the user's stored tree and decides
 * between the two; a fetched tree goes through Index and is then written for the next call. What
 * is stored is the indexed form, so a stored tree is returned without being indexed again. Trouble
 * with the stored file is logged or passed over and leads to a fetch, whereas trouble with the
 * service reaches the caller.
 */
#include "services/TamselServices.h"

#include "core/Settings.h"
#include "core/UserFolders.h"
#include "foundation/JsonMapper.h"
#include "services/RegionalEndpoints.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Appends every child under each parent whose id equals the child's parent id.
template <class Child, class Parent, class ParentIdOf>
QMap<QUuid, std::shared_ptr<ObservableCollection<Child>>>
IndexUnder(const QList<Child>& children, const QList<Parent>& parents, ParentIdOf parentIdOf)
{
    // Compares each child with each parent, so the work grows with the product of the two list
    // lengths. With subjects A and B and years 1 under A, 2 under B and 3 without a subject, the
    // result is A: [1], B: [2].
    QMap<QUuid, std::shared_ptr<ObservableCollection<Child>>> index;
    for (const Child& child : children) {
        const std::optional<QUuid> parentId = parentIdOf(child);
        for (const Parent& parent : parents) {
            // The check for a missing Id has to come first: two empty optionals compare equal, and
            // without it a child with no parent id would match such a parent and the Id would be
            // dereferenced while empty.
            if (!parent.Id || parent.Id != parentId)
                continue;
            // Indexing adds a null pointer for a new key, so the list is created at the first
            // child that needs it.
            auto& list = index[*parent.Id];
            if (!list)
                list = std::make_shared<ObservableCollection<Child>>();
            list->Add(child);
        }
    }
    return index;
}

// filePath only joins the names; the callers create the folder themselves.
QString TamselFolderOf(const QString& userName)
{
    return QDir(UserFolders::OpenOrCreate(userName)).filePath(TamselServices::TamselFolderName);
}

} // namespace

TamselServices::TamselServices(Settings& settings, ::LoginToken loginToken)
    : _loginToken(loginToken), _tamselApis(RegionalEndpoints::OnlineApiUrl(settings), std::move(loginToken))
{
}

QCoro::Task<CurriculumLearningAreasDictionary>
TamselServices::GetLearningAreas(CancellationToken cancellationToken, QString userName) const
{
    // Asked on each call, even when a stored tree exists. The token is copied here because a
    // second request may follow.
    const auto version = co_await _tamselApis.GetVersion(cancellationToken);
    const auto stored = GetStoredLearningAreasDictionary(userName);
    if (stored) {
        // Without a version to compare, the stored tree is the best there is.
        if (!version || version->Version.isNull())
            co_return *stored;
        // A null stored version never counts as current: Qt compares a null string equal to an
        // empty one, so the comparison alone could accept it. Stored "2a" against "2A" from the
        // server is a match.
        if (stored->Version.compare(version->Version, Qt::CaseInsensitive) == 0 && !stored->Version.isNull())
            co_return *stored;
    }
    const auto learningAreas = co_await _tamselApis.GetLearningAreas(std::move(cancellationToken));
    if (!learningAreas)
        throw InvalidOperationException(QStringLiteral("The service sent no learning areas."));
    const CurriculumLearningAreasDictionary dictionary = Index(*learningAreas);
    // The version stored is the one inside the learning areas, not the one asked for above. Should
    // the two differ, the next call fetches again.
    SetStoredLearningAreasDictionary(dictionary, userName);
    co_return dictionary;
}

CurriculumLearningAreasDictionary TamselServices::Index(const CurriculumLearningAreas& learningAreas)
{
    // Each level is checked against its direct parents only. A year whose subject is missing is
    // left out of Years, yet its strands still appear in Strands under that year's id.
    CurriculumLearningAreasDictionary dictionary;
    dictionary.Subjects = std::make_shared<ObservableCollection<CurriculumSubject>>();
    for (const CurriculumSubject& subject : learningAreas.Subjects())
        dictionary.Subjects->Add(subject);
    dictionary.Years = IndexUnder(learningAreas.Years(), learningAreas.Subjects(),
                                  [](const CurriculumYear& year) { return year.SubjectId; });
    dictionary.Strands = IndexUnder(learningAreas.Strands(), learningAreas.Years(),
                                    [](const CurriculumStrand& strand) { return strand.YearId; });
    dictionary.SubStrands =
        IndexUnder(learningAreas.SubStrands(), learningAreas.Strands(),
                   [](const CurriculumSubStrand& subStrand) { return subStrand.StrandId; });
    dictionary.Version = learningAreas.Version();
    return dictionary;
}

std::optional<CurriculumLearningAreasDictionary>
TamselServices::GetStoredLearningAreasDictionary(const QString& userName)
{
    try {
        const QString folder = TamselFolderOf(userName);
        // Reading creates the folder too. A plain file under that name makes mkpath fail and
        // counts as no stored tree; SetStoredLearningAreasDictionary later removes that file.
        if (!QDir().mkpath(folder))
            return std::nullopt;
        QFile file(QDir(folder).filePath(LearningAreasDictionaryFilename));
        if (!file.exists() || !file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return JsonMapper::Deserialize<std::optional<CurriculumLearningAreasDictionary>>(file.readAll());
    } catch (const std::exception& error) {
        // Returning none makes GetLearningAreas fetch the tree and write it over the damaged file.
        qWarning("The stored learning areas cannot be read: %s", error.what());
        return std::nullopt;
    }
}

void TamselServices::SetStoredLearningAreasDictionary(const CurriculumLearningAreasDictionary& dictionary,
                                                      const QString& userName)
{
    try {
        const QString folder = TamselFolderOf(userName);
        const QFileInfo item(folder);
        // Something other than a folder under the name is replaced by the folder.
        if (item.exists() && !item.isDir() && !QFile::remove(folder))
            return;
        if (!QDir().mkpath(folder))
            return;
        QSaveFile file(QDir(folder).filePath(LearningAreasDictionaryFilename));
        if (!file.open(QIODevice::WriteOnly))
            return;
        // The result of write needs no check: QSaveFile remembers a write error and commit then
        // returns false, leaving the previous file in place.
        file.write(JsonMapper::Serialize(dictionary));
        if (!file.commit())
            qWarning("The learning areas could not be stored: %s", qPrintable(file.errorString()));
    } catch (const std::exception& error) {
        qWarning("The learning areas could not be stored: %s", error.what());
    }
}

QCoro::Task<std::optional<OnlineApis::TamselApis::VideoList>>
TamselServices::SearchVideosByLibraryId(CancellationToken cancellationToken, QUuid libraryId, QUuid yearId,
                                        QUuid strandId, QUuid subStrandId, qint32 page) const
{
    // The four ids share one type, so only their order tells library, year, strand and sub-strand
    // apart.
    return _tamselApis.SearchVideosByLibraryId(libraryId, yearId, strandId, subStrandId, page,
                                               std::move(cancellationToken));
}

QCoro::Task<std::optional<OnlineApis::TamselApis::VideoList>>
TamselServices::SearchVideosInCommonry(CancellationToken cancellationToken, QUuid yearId, QUuid strandId,
                                       QUuid subStrandId, qint32 page) const
{
    return _tamselApis.SearchVideosInCommonry(yearId, strandId, subStrandId, page,
                                              std::move(cancellationToken));
}

QCoro::Task<std::optional<QList<CurriculumVideoCount>>>
TamselServices::GetVideoCountForLibraries(CancellationToken cancellationToken, QUuid libraryId, QUuid yearId,
                                          QUuid strandId, QUuid subStrandId) const
{
    return _tamselApis.GetVideoCountForLibraries(libraryId, yearId, strandId, subStrandId,
                                                 std::move(cancellationToken));
}

QCoro::Task<std::optional<OnlineApis::TamselApis::VideoList>>
TamselServices::GetRecentlyAdded(CancellationToken cancellationToken, QUuid libraryId) const
{
    return _tamselApis.GetRecentlyAdded(libraryId, std::move(cancellationToken));
}

QCoro::Task<std::optional<OnlineApis::TamselApis::VideoList>>
TamselServices::GetRecommendedVideos(CancellationToken cancellationToken, QUuid libraryId) const
{
    return _tamselApis.GetRecommendedVideos(libraryId, std::move(cancellationToken));
}

QCoro::Task<std::optional<QList<std::shared_ptr<AssignedCurriculums>>>>
TamselServices::GetVideoLinks(CancellationToken cancellationToken, QString trackingCode) const
{
    // The optional is handed on, as in the look-ups above, so the caller can tell no answer from
    // an empty list.
    return _tamselApis.GetVideoLinks(std::move(trackingCode), std::move(cancellationToken));
}
