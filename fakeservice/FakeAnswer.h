#pragma once
// Small pieces the endpoint files share: error answers in the service's shape, the fixed-key
// and bearer checks, and reading numbers and GUIDs as the service's binder does.
#include "fakeservice/FakeRequest.h"
#include "fakeservice/FakeResponse.h"

#include <QUuid>
#include <optional>

class FakeService;

namespace FakeAnswer {

// {"Message": message} with the status.
void Error(FakeResponse& response, int status, const QString& message);
// 401 unless the header carries exactly the key.
bool RequireKey(const FakeRequest& request, FakeResponse& response, QByteArrayView header,
                const QString& key);
// 401 unless the request carries a bearer token the service accepts.
bool RequireBearer(const FakeRequest& request, FakeResponse& response, FakeService& service);
// A decimal 32-bit integer, nothing else (no sign "+", blanks or fractions).
std::optional<qint32> ParseInt(const QString& text);
// The 36-character hyphenated form only, any case.
std::optional<QUuid> ParseGuid(const QString& text);
// The query value as a page number from 1; answers 400 and returns nullopt otherwise.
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
