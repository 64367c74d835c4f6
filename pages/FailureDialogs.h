#pragma once
// The two ways a page reports a failed operation: a plain message, and a load that the user
// may retry. Both are shown and awaited on the UI thread through the dialog service.
//
//     co_await FailureDialogs::ShowFailure(QStringLiteral("We had trouble removing video from playlist, please try again."));
//
//     const bool loaded = co_await FailureDialogs::LoadWithRetry(
//         [page] { return Load(page); }, {token}, QStringLiteral("We had trouble fetching ..."));
#include "platform/system/Cancellation.h"

#include <QList>
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

namespace FailureDialogs {

inline const QString OOPS_TITLE = QStringLiteral("Oops!");
inline const QString RETRY = QStringLiteral("Retry");
inline const QString IGNORE = QStringLiteral("Ignore");
constexpr int RETRY_ID = 0;
constexpr int IGNORE_ID = 1;

// The page's sentence under `title`, with the dialog's one default close command.
QCoro::Task<void> ShowFailure(QString content, QString title = OOPS_TITLE);

// The sentence under "Oops!" (or `title`) with "Retry" (0) and "Ignore" (1); Ignore is both the
// default and the cancel command. True when the user chose Retry.
QCoro::Task<bool> ShowRetry(QString content, QString title = OOPS_TITLE);

// Runs `pass` until it succeeds or the user ignores its failure: a failed pass shows
// ShowRetry(content) and Retry runs it again. A cancellation of one of `callerTokens` ends the
// loop at once, without the dialog. True when a pass succeeded.
QCoro::Task<bool> LoadWithRetry(std::function<QCoro::Task<void>()> pass, QList<CancellationToken> callerTokens,
                                QString content);

} // namespace FailureDialogs
