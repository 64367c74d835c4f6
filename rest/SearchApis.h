#pragma once
// The library search of the main regional API.
#include "records/LoginToken.h"
#include "records/RecordEnums.h"
#include "records/Video.h"
#include "rest/OnlineApis.h"

#include <QUuid>
#include <optional>

namespace OnlineApis {

class SearchApis : public SignedInApi
{
public:
    using VideoList = QList<std::shared_ptr<Video>>;

    // Throws FormatException when the endpoint text is not an absolute address. Every call
    // sends "Authorization: Bearer " + the token's access_token (the bare scheme for none).
    SearchApis(const QString& endpointText, LoginToken loginToken);

    // GET v1/libraries/{library}/search?query={escaped}&type={ALL|EXACT|RELATED}&page={page}.
    // A 404 (no hits) gives no result.
    QCoro::Task<std::optional<VideoList>> Search(QUuid libraryId, QString query, SearchMatchType matchType,
                                                 qint32 page, CancellationToken cancellationToken) const;
};

} // namespace OnlineApis
