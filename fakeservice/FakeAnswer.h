#pragma once
// What the catalogue, upload, web-player and workspace routes need beyond FakeApiSupport and
// FakeSections: the fixed-key check, strict whole numbers and pages of record lists.
#include "fakeservice/FakeRequest.h"
#include "fakeservice/FakeResponse.h"

#include <QList>
#include <optional>

namespace FakeAnswer {

// 401 unless the header is sent once and carries exactly the key.
bool RequireKey(const FakeRequest& request, FakeResponse& response, QByteArrayView header,
                const QString& key);
// A decimal 32-bit integer, nothing else (no sign "+", blanks or fractions).
std::optional<qint32> ParseInt(const QString& text);
// The "page" query value, a whole number from 1; answers 400 and returns nullopt otherwise.
std::optional<qint32> RequirePage(const FakeRequest& request, FakeResponse& response);
// Items [(page - 1) * size, page * size) of a list; empty past its end.
template <class T> QList<T> Page(const QList<T>& items, qint32 page, qint32 size)
{
    const qint64 start = qint64(page - 1) * size;
    if (start >= items.size())
        return {};
    return items.mid(start, size);
}

} // namespace FakeAnswer
