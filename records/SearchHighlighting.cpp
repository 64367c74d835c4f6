#include "records/SearchHighlighting.h"

namespace SearchHighlighting {

qsizetype FindHit(const QString& text, const QString& query)
{
    if (query.isEmpty() || text.isEmpty())
        return -1;
    return text.indexOf(query, 0, Qt::CaseInsensitive);
}

Split PlainSplit(const QString& text, const QString& query)
{
    const qsizetype hit = FindHit(text, query);
    if (hit < 0)
        return {false, text, {}, {}};
    return {true, text.left(hit), text.mid(hit, query.size()), text.mid(hit + query.size())};
}

Split DescriptionSplit(const QString& text, const QString& query)
{
    const qsizetype hit = FindHit(text, query);
    if (hit < 0)
        return {false, text, {}, {}};
    const qsizetype start = qMax<qsizetype>(hit - LEAD_IN, 0);
    QString pre = hit - LEAD_IN >= 0 ? QStringLiteral("...") : QStringLiteral("");
    pre += text.mid(start, hit - start);
    return {true, pre, text.mid(hit, query.size()), text.mid(hit + query.size())};
}

} // namespace SearchHighlighting
