#pragma once

// Move-only owners of libcurl's handles. Each frees its handle in its
// destructor, so no path through the client can leak one.

#include <curl/curl.h>

#include <memory>
#include <string_view>

namespace curlraii {

struct TEasyDeleter {
    void operator()(CURL* easy) const noexcept { curl_easy_cleanup(easy); }
};
struct TMultiDeleter {
    void operator()(CURLM* multi) const noexcept { curl_multi_cleanup(multi); }
};
struct TSlistDeleter {
    void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
};

using TEasyHandle = std::unique_ptr<CURL, TEasyDeleter>;
using TMultiHandle = std::unique_ptr<CURLM, TMultiDeleter>;

// A header list that grows one line at a time.
class TSlist {
public:
    void Append(std::string_view line);
    curl_slist* get() const noexcept { return list_.get(); }

private:
    std::unique_ptr<curl_slist, TSlistDeleter> list_;
};

// Creates the handles after making sure libcurl's global state is set up
// (once per process; libcurl's own reference count keeps it).
TEasyHandle MakeEasy();
TMultiHandle MakeMulti();

// An easy handle attached to a multi handle for the length of one transfer.
// Detaching on every path matters: a handle left attached would keep the
// connection's half-read response and confuse the next request.
class TAttachedTransfer {
public:
    TAttachedTransfer(CURLM* multi, CURL* easy);
    ~TAttachedTransfer();
    TAttachedTransfer(const TAttachedTransfer&) = delete;
    TAttachedTransfer& operator=(const TAttachedTransfer&) = delete;

private:
    CURLM* multi_;
    CURL* easy_;
};

} // namespace curlraii
