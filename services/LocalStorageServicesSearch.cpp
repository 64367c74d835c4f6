#include "services/LocalStorageServices.h"

#include "platform/system/Errors.h"

// The offline search walks the offline listing, which this build does not have yet; until
// it does, asking fails plainly rather than answering "nothing found".
QCoro::Task<QList<std::shared_ptr<SearchLocalVideo>>> LocalStorageServices::Search(QString query)
{
    Q_UNUSED(query);
    throw NotSupportedException(QStringLiteral("The offline videos cannot be searched yet."));
    co_return {};
}
