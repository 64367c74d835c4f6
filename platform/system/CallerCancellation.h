#pragma once
// The one rule for failures that look like cancellations. A call that a page, dialog or list
// started ends silently only when it was cancelled by the caller: a token the caller passed
// (its own, or the signed-in user's) was in fact cancelled. Every other failure, a client's
// time-out (which is an OperationCanceledException too) and a cancellation that came from
// anywhere else included, takes the caller's failure path.
//
//     } catch (const std::exception& error) {
//         if (IsCallerCancellation(error, {page->_cancellationTokenSource.Token()}))
//             co_return;
//         ... the failure path ...
#include "platform/system/Cancellation.h"

#include <exception>
#include <initializer_list>

// Whether `failure` is a cancellation and one of `callerTokens` has been cancelled.
bool IsCallerCancellation(const std::exception& failure,
                          std::initializer_list<CancellationToken> callerTokens);
bool IsCallerCancellation(const std::exception_ptr& failure,
                          std::initializer_list<CancellationToken> callerTokens);
