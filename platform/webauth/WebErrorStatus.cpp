/*
 * Translates load failures reported by the web engine into WebErrorStatus values, and those values
 * into names. FromEngine chooses by domain: connection and certificate codes go through the switch
 * in FromNetError, while HTTP statuses are looked up in the table behind Names(). That table
 * therefore has two uses, as the source of the text for Name() and as the list of HTTP statuses
 * that are recognised. A new status needs an entry in the enum and in the table.
 */
#include "platform/webauth/WebErrorStatus.h"

#include <QHash>

namespace WebErrors {

namespace {

// Chromium's net error codes (net/base/net_error_list.h) that have a name of ours.
WebErrorStatus FromNetError(int code)
{
    // Several codes may share one status, so the original code cannot be recovered from the
    // result: -105 and -137 both become HostNameNotResolved. The codes handled are all negative; 0
    // or a positive number ends in the default branch.
    switch (code) {
    case -105: // NAME_NOT_RESOLVED
    case -137: // NAME_RESOLUTION_FAILED
        return WebErrorStatus::HostNameNotResolved;
    case -102: // CONNECTION_REFUSED
    case -104: // CONNECTION_FAILED
        return WebErrorStatus::CannotConnect;
    case -7:   // TIMED_OUT
    case -118: // CONNECTION_TIMED_OUT
        return WebErrorStatus::Timeout;
    case -101: // CONNECTION_RESET
        return WebErrorStatus::ConnectionReset;
    case -103: // CONNECTION_ABORTED
        return WebErrorStatus::ConnectionAborted;
    // A closed connection is reported like a missing network, whereas a reset or an abort has a
    // status of its own.
    case -100: // CONNECTION_CLOSED
    case -106: // INTERNET_DISCONNECTED
        return WebErrorStatus::Disconnected;
    case -109: // ADDRESS_UNREACHABLE
        return WebErrorStatus::ServerUnreachable;
    // WebView reports a stopped load with this same status, so a page sees a cancelled navigation
    // the same way on both paths.
    case -3: // ABORTED
        return WebErrorStatus::OperationCanceled;
    // A redirect chain that is too long and a redirect the engine refuses are not told apart.
    case -310: // TOO_MANY_REDIRECTS
    case -311: // UNSAFE_REDIRECT
        return WebErrorStatus::RedirectFailed;
    case -320: // INVALID_RESPONSE
        return WebErrorStatus::ErrorHttpInvalidServerResponse;
    case -200: // CERT_COMMON_NAME_INVALID
        return WebErrorStatus::CertificateCommonNameIsIncorrect;
    // Chromium uses this code for a certificate that is not yet valid as well as for one that has
    // run out, so a wrong local clock can also lead here.
    case -201: // CERT_DATE_INVALID
        return WebErrorStatus::CertificateExpired;
    case -202: // CERT_AUTHORITY_INVALID
    case -207: // CERT_INVALID
        return WebErrorStatus::CertificateIsInvalid;
    case -206: // CERT_REVOKED
        return WebErrorStatus::CertificateRevoked;
    // Failing to check revocation (-204, -205) counts as a certificate with errors; only a
    // confirmed revocation (-206) gives CertificateRevoked.
    case -203: // CERT_CONTAINS_ERRORS
    case -204: // CERT_NO_REVOCATION_MECHANISM
    case -205: // CERT_UNABLE_TO_CHECK_REVOCATION
    case -208: // CERT_WEAK_SIGNATURE_ALGORITHM
        return WebErrorStatus::CertificateContainsErrors;
    default:
        // An empty answer (-324) and everything else.
        return WebErrorStatus::Unknown;
    }
}

const QHash<int, QString>& Names()
{
    // Built by the lambda on the first call and kept for the life of the process, so later calls
    // only return the reference. Initialisation of a local static is thread-safe in C++.
    static const QHash<int, QString> names = [] {
        QHash<int, QString> table;
        // Lists every enumerator. One left out would be shown by Name() as a number, and if it
        // were an HTTP status, FromEngine would turn it into Unknown. Entries 12, 13 and 18 to 21
        // have names although FromEngine does not produce them.
        const std::pair<WebErrorStatus, const char*> entries[] = {
            {WebErrorStatus::Unknown, "Unknown"},
            {WebErrorStatus::CertificateCommonNameIsIncorrect, "CertificateCommonNameIsIncorrect"},
            {WebErrorStatus::CertificateExpired, "CertificateExpired"},
            {WebErrorStatus::CertificateContainsErrors, "CertificateContainsErrors"},
            {WebErrorStatus::CertificateRevoked, "CertificateRevoked"},
            {WebErrorStatus::CertificateIsInvalid, "CertificateIsInvalid"},
            {WebErrorStatus::ServerUnreachable, "ServerUnreachable"},
            {WebErrorStatus::Timeout, "Timeout"},
            {WebErrorStatus::ErrorHttpInvalidServerResponse, "ErrorHttpInvalidServerResponse"},
            {WebErrorStatus::ConnectionAborted, "ConnectionAborted"},
            {WebErrorStatus::ConnectionReset, "ConnectionReset"},
            {WebErrorStatus::Disconnected, "Disconnected"},
            {WebErrorStatus::HttpToHttpsOnRedirection, "HttpToHttpsOnRedirection"},
            {WebErrorStatus::HttpsToHttpOnRedirection, "HttpsToHttpOnRedirection"},
            {WebErrorStatus::CannotConnect, "CannotConnect"},
            {WebErrorStatus::HostNameNotResolved, "HostNameNotResolved"},
            {WebErrorStatus::OperationCanceled, "OperationCanceled"},
            {WebErrorStatus::RedirectFailed, "RedirectFailed"},
            {WebErrorStatus::UnexpectedStatusCode, "UnexpectedStatusCode"},
            {WebErrorStatus::UnexpectedRedirection, "UnexpectedRedirection"},
            {WebErrorStatus::UnexpectedClientError, "UnexpectedClientError"},
            {WebErrorStatus::UnexpectedServerError, "UnexpectedServerError"},
            {WebErrorStatus::MultipleChoices, "MultipleChoices"},
            {WebErrorStatus::MovedPermanently, "MovedPermanently"},
            {WebErrorStatus::Found, "Found"},
            {WebErrorStatus::SeeOther, "SeeOther"},
            {WebErrorStatus::NotModified, "NotModified"},
            {WebErrorStatus::UseProxy, "UseProxy"},
            {WebErrorStatus::TemporaryRedirect, "TemporaryRedirect"},
            {WebErrorStatus::BadRequest, "BadRequest"},
            {WebErrorStatus::Unauthorized, "Unauthorized"},
            {WebErrorStatus::PaymentRequired, "PaymentRequired"},
            {WebErrorStatus::Forbidden, "Forbidden"},
            {WebErrorStatus::NotFound, "NotFound"},
            {WebErrorStatus::MethodNotAllowed, "MethodNotAllowed"},
            {WebErrorStatus::NotAcceptable, "NotAcceptable"},
            {WebErrorStatus::ProxyAuthenticationRequired, "ProxyAuthenticationRequired"},
            {WebErrorStatus::RequestTimeout, "RequestTimeout"},
            {WebErrorStatus::Conflict, "Conflict"},
            {WebErrorStatus::Gone, "Gone"},
            {WebErrorStatus::LengthRequired, "LengthRequired"},
            {WebErrorStatus::PreconditionFailed, "PreconditionFailed"},
            {WebErrorStatus::RequestEntityTooLarge, "RequestEntityTooLarge"},
            {WebErrorStatus::RequestUriTooLong, "RequestUriTooLong"},
            {WebErrorStatus::UnsupportedMediaType, "UnsupportedMediaType"},
            {WebErrorStatus::RequestedRangeNotSatisfiable, "RequestedRangeNotSatisfiable"},
            {WebErrorStatus::ExpectationFailed, "ExpectationFailed"},
            {WebErrorStatus::InternalServerError, "InternalServerError"},
            {WebErrorStatus::NotImplemented, "NotImplemented"},
            {WebErrorStatus::BadGateway, "BadGateway"},
            {WebErrorStatus::ServiceUnavailable, "ServiceUnavailable"},
            {WebErrorStatus::GatewayTimeout, "GatewayTimeout"},
            {WebErrorStatus::HttpVersionNotSupported, "HttpVersionNotSupported"},
        };
        // The key is the enumerator's number, which for HTTP entries is the status code itself;
        // that lets FromEngine look up a raw code.
        for (const auto& [status, name] : entries)
            table.insert(int(status), QString::fromLatin1(name));
        return table;
    }();
    return names;
}

} // namespace

WebErrorStatus FromEngine(Domain domain, int code)
{
    // There is no default branch, so a compiler can warn when a new domain is not handled. None
    // and Other leave the switch and share the final return.
    switch (domain) {
    case Domain::Connection:
    case Domain::Certificate:
        return FromNetError(code);
    case Domain::Http:
        // The lower bound is needed because the table also holds the small values 0 to 21: a code
        // of 7 would otherwise come out as Timeout. 404 is in the table and becomes NotFound; 418
        // is not and becomes Unknown.
        return Names().contains(code) && code >= 300 ? WebErrorStatus(code) : WebErrorStatus::Unknown;
    case Domain::None:
    case Domain::Other:
        break;
    }
    return WebErrorStatus::Unknown;
}

QString Name(WebErrorStatus status)
{
    // The number serves as the fallback text, so a value of 418 cast to the enum gives "418" and
    // the result is not empty.
    return Names().value(int(status), QString::number(int(status)));
}

} // namespace WebErrors
