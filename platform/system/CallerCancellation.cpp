/*
 * Tests the failure's type first, then whether one of the caller's tokens is cancelled at that
 * moment; with no tokens the answer is false.
 */
#include "platform/system/CallerCancellation.h"

#include "platform/system/Errors.h"

bool IsCallerCancellation(const std::exception& failure,
                          std::initializer_list<CancellationToken> callerTokens)
{
    if (!dynamic_cast<const OperationCanceledException*>(&failure))
        return false;
    for (const CancellationToken& token : callerTokens)
        if (token.IsCancellationRequested())
            return true;
    return false;
}

bool IsCallerCancellation(const std::exception_ptr& failure,
                          std::initializer_list<CancellationToken> callerTokens)
{
    if (!failure)
        return false;
    try {
        // Rethrowing gives access to the exception behind the pointer; one not derived from
        // std::exception is no cancellation.
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return IsCallerCancellation(error, callerTokens);
    } catch (...) {
        return false;
    }
}
