#include "service/CurlHandlesLinux.h"

#include "service/HttpErrors.h"

#include <string>

namespace curlraii {
namespace {

void EnsureGlobalInit() {
    // curl_global_init is not thread-safe before 7.84 and must run before any
    // other thread uses libcurl; a function-local static runs it exactly once.
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK) {
        throw EHttpError(THttpFailure::Setup,
                         std::string("libcurl cannot start: ") + curl_easy_strerror(result));
    }
}

} // namespace

void TSlist::Append(std::string_view line) {
    const std::string copy(line);
    curl_slist* grown = curl_slist_append(list_.get(), copy.c_str());
    if (grown == nullptr) {
        throw EHttpError(THttpFailure::Setup, "cannot build the request's header list");
    }
    // curl_slist_append returns the same head once the list exists.
    list_.release();
    list_.reset(grown);
}

TEasyHandle MakeEasy() {
    EnsureGlobalInit();
    TEasyHandle easy(curl_easy_init());
    if (!easy) {
        throw EHttpError(THttpFailure::Setup, "cannot create a libcurl easy handle");
    }
    return easy;
}

TMultiHandle MakeMulti() {
    EnsureGlobalInit();
    TMultiHandle multi(curl_multi_init());
    if (!multi) {
        throw EHttpError(THttpFailure::Setup, "cannot create a libcurl multi handle");
    }
    return multi;
}

TAttachedTransfer::TAttachedTransfer(CURLM* multi, CURL* easy) : multi_(multi), easy_(easy) {
    const CURLMcode result = curl_multi_add_handle(multi_, easy_);
    if (result != CURLM_OK) {
        throw EHttpError(THttpFailure::Setup,
                         std::string("cannot start the transfer: ") + curl_multi_strerror(result));
    }
}

TAttachedTransfer::~TAttachedTransfer() {
    curl_multi_remove_handle(multi_, easy_);
}

} // namespace curlraii
