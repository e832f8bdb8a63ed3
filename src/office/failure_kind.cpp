// SPDX-License-Identifier: GPL-3.0-or-later
#include "office/failure_kind.hpp"

#include <curl/curl.h>

namespace quillet::office {
namespace {

FailureKind TransferFailureKind(const RequestReport& r) {
    switch (r.error) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return FailureKind::UnknownHost;
        case CURLE_COULDNT_CONNECT:
            return FailureKind::Unreachable;
        case CURLE_OPERATION_TIMEDOUT:
            return r.status == 0 ? FailureKind::NoAnswerInTime : FailureKind::AnswerStalled;
        case CURLE_ABORTED_BY_CALLBACK:
            return FailureKind::Stopped;
        case CURLE_GOT_NOTHING:
            return FailureKind::ClosedUnanswered;
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE:
            return FailureKind::BrokenOff;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_WEIRD_SERVER_REPLY:
            return FailureKind::NotHttp;
        case CURLE_FILESIZE_EXCEEDED:
            return FailureKind::TooLarge;
        default:
            return FailureKind::Transfer;
    }
}

}  // namespace

FailureKind RequestFailureKind(const RequestReport& r, bool credentialsGiven) {
    if (!r.addressProblem.empty()) return FailureKind::AddressUnusable;
    if (r.error != 0) return TransferFailureKind(r);
    if (r.status == kHttpUnauthorized) {
        return credentialsGiven ? FailureKind::SignInRefused : FailureKind::SignInAsked;
    }
    if (r.bodyBytes == 0) return FailureKind::EmptyAnswer;
    if (r.post) return FailureKind::NotStored;
    if (r.status >= 300) return FailureKind::ErrorStatus;
    return FailureKind::NotDirectoryPage;
}

}  // namespace quillet::office
