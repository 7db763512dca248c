#include "service/FileDownload.h"

#include "platform/FileSystem.h"

#include <charconv>
#include <optional>
#include <thread>

namespace {

// The answer to a request for the rest is not the rest of the same body.
class EPartRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The validator kept beside the part; empty when there is none or it cannot
// be read.
std::string ReadNote(const std::u16string& notePath) {
    try {
        platform::TFileHandle note(notePath, platform::TFileAccess::Read,
                                   platform::ShareRead, platform::TFileCreation::OpenExisting);
        std::string text(512, '\0');
        text.resize(static_cast<std::size_t>(note.ReadAt(text.data(), std::ssize(text), 0)));
        const auto end = text.find_first_of("\r\n");
        return end == std::string::npos ? std::string{} : text.substr(0, end);
    } catch (const std::system_error&) {
        return {};
    }
}

// A note that cannot be written only costs the next run its resume.
void WriteNote(const std::u16string& notePath, const std::string& validator) {
    try {
        platform::TFileHandle note = platform::CreateFileForWriting(notePath);
        const std::string line = validator + "\n";
        if (note.WriteAll(line) || !note.Close()) {
            platform::RemoveFile(notePath);
        }
    } catch (const std::system_error&) {
    }
}

void RemoveNote(const std::u16string& notePath) {
    platform::RemoveFile(notePath);
}

// The first byte of a "Content-Range: bytes first-last/total" value.
std::optional<std::int64_t> RangeStart(std::string_view value) {
    constexpr std::string_view Unit = "bytes ";
    if (!value.starts_with(Unit)) {
        return std::nullopt;
    }
    value.remove_prefix(Unit.size());
    std::int64_t first = -1;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), first);
    if (error != std::errc{} || end == value.data() + value.size() || *end != '-') {
        return std::nullopt;
    }
    return first;
}

// The progress events of every try shown as one transfer's: the client's
// handlers are wrapped while the download runs and given back afterwards.
class TOneTransferEvents {
public:
    explicit TOneTransferEvents(THttpClient& http)
        : http_(http), begin_(http.OnWorkBegin), work_(http.OnWork), end_(http.OnWorkEnd) {
        http.OnWorkBegin = [this](TWorkMode mode, std::int64_t length) {
            // A try that carries on the same body goes on under the same total.
            if (begun_ && continuing_ && length == total_) {
                return;
            }
            begun_ = true;
            total_ = length;
            if (begin_) {
                begin_(mode, length);
            }
        };
        http.OnWork = work_;
        http.OnWorkEnd = [this](TWorkMode) { ended_ = true; };
    }
    ~TOneTransferEvents() {
        http_.OnWorkBegin = begin_;
        http_.OnWork = work_;
        http_.OnWorkEnd = end_;
    }
    TOneTransferEvents(const TOneTransferEvents&) = delete;
    TOneTransferEvents& operator=(const TOneTransferEvents&) = delete;

    // The next try's body continues the one before.
    void Continuing(bool continuing) { continuing_ = continuing; }
    // The transfer is over: the end event, once, when a body was begun.
    void Finish() {
        if (ended_ && end_) {
            ended_ = false;
            end_(TWorkMode::wmRead);
        }
    }

private:
    THttpClient& http_;
    const decltype(THttpClient::OnWorkBegin) begin_;
    const decltype(THttpClient::OnWork) work_;
    const decltype(THttpClient::OnWorkEnd) end_;
    bool begun_ = false;
    bool continuing_ = false;
    bool ended_ = false;
    std::int64_t total_ = 0;
};

// One try's destination: decides from the head whether the body continues
// the file or fills it again, and keeps the validator for later tries.
class TResumingSink final : public THttpSink {
public:
    TResumingSink(TFileSink& file, const std::optional<THttpRange>& range, std::string& validator,
                  const std::u16string& notePath, TOneTransferEvents& events)
        : file_(file), range_(range), validator_(validator), notePath_(notePath), events_(events) {}

    void Start(const THttpReplyHead& head) override {
        if (range_ && head.Status == 206) {
            if (RangeStart(head.ContentRange) != range_->From) {
                throw EPartRefused("the rest came as \"" + head.ContentRange + "\", not from " +
                                   std::to_string(range_->From));
            }
            events_.Continuing(true);
            return;
        }
        // The whole body: the file starts again, under the answer's validator.
        events_.Continuing(false);
        if (file_.Length() > 0) {
            file_.Restart();
        }
        validator_ =
            !head.ETag.empty() && !head.ETag.starts_with("W/") ? head.ETag : head.LastModified;
        if (validator_.empty()) {
            RemoveNote(notePath_);
        } else {
            WriteNote(notePath_, validator_);
        }
    }
    void Write(std::span<const char> piece) override { file_.Write(piece); }

private:
    TFileSink& file_;
    const std::optional<THttpRange>& range_;
    std::string& validator_;
    const std::u16string& notePath_;
    TOneTransferEvents& events_;
};

// Waits before the next try while the window stays live; false when the
// client was aborted meanwhile.
bool WaitBeforeRetry(const THttpClient& http, std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (!http.Aborted()) {
        const auto left = until - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) {
            return true;
        }
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(20)));
    }
    return false;
}

// Failures after which the rest is asked for again: the connection broke or
// stalled during a try, or a later try could not connect.
bool WorthAnotherTry(const EHttpError& error, bool firstTry) {
    switch (error.Failure()) {
    case THttpFailure::Transfer:
        return true;
    case THttpFailure::Connect:
    case THttpFailure::ConnectTimeout:
        return !firstTry;
    default:
        return false;
    }
}

} // namespace

TRequestOutcome GetIntoNewFile(THttpClient& http, std::string_view url, std::u16string_view path) {
    TFileSink file(path);
    http.Request.Pragma = "no-cache";
    http.Request.CacheControl = "no-cache";
    try {
        http.Get(url, file);
        return TRequestOutcome::Completed;
    } catch (const EHttpAborted&) {
        return TRequestOutcome::Aborted;
    } catch (const EHttpError&) {
        return TRequestOutcome::Failed;
    } catch (const EWriteFileError&) {
        // The body could not be stored: for the user that is a failed transfer.
        return TRequestOutcome::Failed;
    }
}

std::u16string ResumeNotePath(std::u16string_view path) {
    return std::u16string(path) + u".resume";
}

TRequestOutcome GetResumable(THttpClient& http, std::string_view url, std::u16string_view path) {
    const std::u16string notePath = ResumeNotePath(path);
    std::string validator;
    std::optional<TFileSink> file;
    if (platform::IsExistingFile(path)) {
        validator = ReadNote(notePath);
    }
    if (!validator.empty()) {
        try {
            file.emplace(path, TContinueFile{});
        } catch (const ECreateFileError&) {
            validator.clear();
        }
    }
    if (!file) {
        RemoveNote(notePath);
        file.emplace(path);
    }
    http.Request.Pragma = "no-cache";
    http.Request.CacheControl = "no-cache";

    TOneTransferEvents events(http);
    const std::vector<std::chrono::milliseconds> waits = http.ResumeWaits;
    for (std::size_t tries = 0;; ++tries) {
        std::optional<THttpRange> range;
        if (!validator.empty() && file->Length() > 0) {
            range = THttpRange{file->Length(), validator};
        }
        TResumingSink sink(*file, range, validator, notePath, events);
        try {
            http.Get(url, sink, range ? &*range : nullptr);
            events.Finish();
            RemoveNote(notePath);
            return TRequestOutcome::Completed;
        } catch (const EHttpAborted&) {
            events.Finish();
            return TRequestOutcome::Aborted;
        } catch (const EPartRefused&) {
            // The server's parts do not fit this file: the next run starts anew.
            events.Finish();
            RemoveNote(notePath);
            return TRequestOutcome::Failed;
        } catch (const EWriteFileError&) {
            events.Finish();
            return TRequestOutcome::Failed;
        } catch (const EHttpError& error) {
            if (range && error.Status() == 416) {
                events.Finish();
                RemoveNote(notePath);
                return TRequestOutcome::Failed;
            }
            if (!WorthAnotherTry(error, tries == 0) || tries >= waits.size()) {
                events.Finish();
                return TRequestOutcome::Failed;
            }
        }
        if (!WaitBeforeRetry(http, waits[tries])) {
            events.Finish();
            return TRequestOutcome::Aborted;
        }
    }
}
