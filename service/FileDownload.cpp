#include "service/FileDownload.h"

#include "platform/FileSystem.h"

#include <charconv>
#include <optional>
#include <thread>
#include <vector>

namespace {

// The answer to a request for the rest is not the rest of the same body.
class EPartRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the note beside a part keeps: the validator that its bytes belong
// to, and the length that the first answer announced.
struct TPartNote {
    std::string Validator;    // an ETag (quoted) or an HTTP date; empty: none
    std::int64_t Length = -1; // -1: none was announced
};

// The note's validator line and, in notes written since lengths are kept,
// the length line (a line break may be "\r\n"); an empty note when there is
// none or it cannot be read.
TPartNote ReadNote(const std::u16string& notePath) {
    std::string text(512, '\0');
    try {
        platform::TFileHandle file(notePath, platform::TFileAccess::Read, platform::ShareRead,
                                   platform::TFileCreation::OpenExisting);
        text.resize(static_cast<std::size_t>(file.ReadAt(text.data(), std::ssize(text), 0)));
    } catch (const std::system_error&) {
        return {};
    }
    // The whole lines, without their breaks.
    std::vector<std::string_view> lines;
    for (std::string_view rest = text; rest.find('\n') != std::string_view::npos;) {
        std::string_view line = rest.substr(0, rest.find('\n'));
        rest.remove_prefix(line.size() + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.push_back(line);
    }
    if (lines.empty() || lines[0].empty()) {
        return {};
    }
    TPartNote note{std::string(lines[0])};
    std::int64_t length = -1;
    if (lines.size() > 1) {
        const std::string_view line = lines[1];
        const auto [stop, error] = std::from_chars(line.data(), line.data() + line.size(), length);
        if (error == std::errc{} && stop == line.data() + line.size() && length >= 0) {
            note.Length = length;
        }
    }
    return note;
}

// A note that cannot be written only costs the next run its resume.
void WriteNote(const std::u16string& notePath, const TPartNote& note) {
    try {
        platform::TFileHandle file = platform::CreateFileForWriting(notePath);
        std::string lines = note.Validator + "\n";
        if (note.Length >= 0) {
            lines += std::to_string(note.Length) + "\n";
        }
        if (file.WriteAll(lines) || !file.Close()) {
            platform::RemoveFile(notePath);
        }
    } catch (const std::system_error&) {
    }
}

void RemoveNote(const std::u16string& notePath) {
    platform::RemoveFile(notePath);
}

// "Content-Range: bytes first-last/total" (RFC 9110, section 14.4); the
// total is empty when the server wrote "*".
struct TContentRange {
    std::int64_t First = 0;
    std::int64_t Last = 0;
    std::optional<std::int64_t> Total;
};

std::optional<TContentRange> ParseContentRange(std::string_view value) {
    constexpr std::string_view Unit = "bytes ";
    if (!value.starts_with(Unit)) {
        return std::nullopt;
    }
    value.remove_prefix(Unit.size());
    const char* at = value.data();
    const char* const end = value.data() + value.size();
    // A run of digits followed by the separator, which is taken too.
    const auto number = [&](std::int64_t& out, char separator) {
        const auto [stop, error] = std::from_chars(at, end, out);
        if (error != std::errc{} || stop == at || *at < '0' || *at > '9' ||
            (separator != '\0' && (stop == end || *stop != separator))) {
            return false;
        }
        at = separator != '\0' ? stop + 1 : stop;
        return true;
    };
    TContentRange range;
    if (!number(range.First, '-') || !number(range.Last, '/') || range.Last < range.First) {
        return std::nullopt;
    }
    if (std::string_view(at, static_cast<std::size_t>(end - at)) == "*") {
        return range;
    }
    std::int64_t total = 0;
    if (!number(total, '\0') || at != end || total <= range.Last) {
        return std::nullopt;
    }
    range.Total = total;
    return range;
}

// The progress events of every try shown as one transfer's: the client's
// handlers are wrapped while the download runs and given back afterwards.
class TOneTransferEvents {
public:
    explicit TOneTransferEvents(THttpClient& http)
        : http_(http), begin_(http.OnWorkBegin), work_(http.OnWork), end_(http.OnWorkEnd) {
        http.OnWorkBegin = [this](TWorkMode mode, std::int64_t length) {
            // A try that carries on the same body goes on under the same
            // total, also when its part comes without a length (its total
            // was checked against the first answer's).
            if (begun_ && continuing_) {
                return;
            }
            begun_ = true;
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
};

// One try's destination: decides from the head whether the body continues
// the file or fills it again, and keeps the validator and the announced
// length for later tries and runs.
class TResumingSink final : public THttpSink {
public:
    TResumingSink(TFileSink& file, const std::optional<THttpRange>& range, TPartNote& note,
                  const std::u16string& notePath, TOneTransferEvents& events,
                  TConditionalDownload* conditional)
        : file_(file), range_(range), note_(note), notePath_(notePath), events_(events),
          conditional_(conditional) {}

    void Start(const THttpReplyHead& head) override {
        if (range_ && head.Status == 206) {
            TakePart(head);
            events_.Continuing(true);
            return;
        }
        // The whole body: the file starts again, under the answer's validator.
        events_.Continuing(false);
        if (file_.Length() > 0) {
            file_.Restart();
        }
        note_.Validator =
            !head.ETag.empty() && !head.ETag.starts_with("W/") ? head.ETag : head.LastModified;
        if (conditional_ != nullptr) {
            conditional_->ETag = head.ETag;
            conditional_->LastModified = head.LastModified;
        }
        note_.Length = head.ContentLength;
        if (note_.Validator.empty()) {
            RemoveNote(notePath_);
        } else {
            WriteNote(notePath_, note_);
        }
    }
    void Write(std::span<const char> piece) override {
        if (note_.Length >= 0 && file_.Length() + std::ssize(piece) > note_.Length) {
            throw EPartRefused("more bytes came than the " + std::to_string(note_.Length) +
                               " announced");
        }
        file_.Write(piece);
    }

private:
    // A part is the rest of the file only when it starts where the file
    // ends, runs to the end of the length the first answer announced, and
    // belongs to the same version of the file: anything else would make a
    // file that is none of the server's.
    void TakePart(const THttpReplyHead& head) {
        const std::optional<TContentRange> range = ParseContentRange(head.ContentRange);
        const std::string refused = "the rest came as \"" + head.ContentRange + "\"";
        if (!range || range->First != range_->From || !range->Total) {
            throw EPartRefused(refused + ", not from " + std::to_string(range_->From));
        }
        if ((note_.Length >= 0 && *range->Total != note_.Length) ||
            range->Last != *range->Total - 1) {
            throw EPartRefused(refused + ", not to the end of " + std::to_string(note_.Length) +
                               " bytes");
        }
        if (head.ContentLength >= 0 && head.ContentLength != range->Last - range->First + 1) {
            throw EPartRefused(refused + " with a length of " + std::to_string(head.ContentLength));
        }
        // The validator of the kind noted, where the answer gives one: a
        // server that does not heed If-Range sends a part of another file.
        const bool etag = note_.Validator.starts_with('"');
        const std::string& validator = etag ? head.ETag : head.LastModified;
        if (!validator.empty() && validator != note_.Validator) {
            throw EPartRefused(refused + " of " + validator + ", not of " + note_.Validator);
        }
        if (note_.Length < 0) {
            // A note from before lengths were kept: the part's total is the length.
            note_.Length = *range->Total;
            WriteNote(notePath_, note_);
        }
    }

    TFileSink& file_;
    const std::optional<THttpRange>& range_;
    TPartNote& note_;
    const std::u16string& notePath_;
    TOneTransferEvents& events_;
    TConditionalDownload* conditional_;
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

TRequestOutcome GetResumable(THttpClient& http, std::string_view url, std::u16string_view path,
                             TConditionalDownload* conditional) {
    const std::u16string notePath = ResumeNotePath(path);
    TPartNote note;
    std::optional<TFileSink> file;
    if (platform::IsExistingFile(path)) {
        note = ReadNote(notePath);
    }
    if (!note.Validator.empty()) {
        try {
            file.emplace(path, TContinueFile{});
        } catch (const ECreateFileError&) {
            note = {};
        }
    }
    if (file && note.Length >= 0 && file->Length() >= note.Length) {
        // A part as long as the whole (or longer) is no part to go on from.
        note = {};
        file.reset();
    }
    if (!file) {
        RemoveNote(notePath);
        file.emplace(path);
    } else if (conditional != nullptr) {
        // The validators of the part an earlier run left, unless an answer
        // of this run brings the whole file anew.
        (note.Validator.starts_with('"') ? conditional->ETag : conditional->LastModified) =
            note.Validator;
    }
    // Only a first request for the whole file asks whether it changed.
    const THttpCondition* condition =
        conditional != nullptr && file->Length() == 0 ? &conditional->IfChanged : nullptr;
    http.Request.Pragma = "no-cache";
    http.Request.CacheControl = "no-cache";

    TOneTransferEvents events(http);
    const std::vector<std::chrono::milliseconds> waits = http.ResumeWaits;
    const auto end = [&events](TRequestOutcome outcome) {
        events.Finish();
        return outcome;
    };
    std::size_t retries = 0;
    bool firstTry = true;
    bool startedAgain = false;
    for (;;) {
        std::optional<THttpRange> range;
        if (!note.Validator.empty() && file->Length() > 0) {
            range = THttpRange{file->Length(), note.Validator};
        }
        TResumingSink sink(*file, range, note, notePath, events, conditional);
        bool worthAnotherTry = false;
        try {
            http.Get(url, sink, range ? &*range : nullptr, firstTry ? condition : nullptr);
            if (note.Length < 0 || file->Length() == note.Length) {
                RemoveNote(notePath);
                return end(TRequestOutcome::Completed);
            }
            // A part that ended short of the length (its own end was the
            // connection's close) is a cut transfer.
            worthAnotherTry = true;
        } catch (const EHttpAborted&) {
            return end(TRequestOutcome::Aborted);
        } catch (const EPartRefused&) {
            // The server's parts do not fit this file: once, the whole file
            // is asked for again; after that the next run starts anew.
            RemoveNote(notePath);
            if (startedAgain) {
                return end(TRequestOutcome::Failed);
            }
            startedAgain = true;
            note = {};
            try {
                file->Restart();
            } catch (const EWriteFileError&) {
                return end(TRequestOutcome::Failed);
            }
            firstTry = false;
            continue;
        } catch (const EWriteFileError&) {
            return end(TRequestOutcome::Failed);
        } catch (const EHttpError& error) {
            if (firstTry && condition != nullptr && error.Status() == 304) {
                file.reset();
                platform::RemoveFile(path);
                RemoveNote(notePath);
                return end(TRequestOutcome::NotModified);
            }
            if (range && error.Status() == 416) {
                RemoveNote(notePath);
                return end(TRequestOutcome::Failed);
            }
            worthAnotherTry = WorthAnotherTry(error, firstTry);
        }
        firstTry = false;
        if (!worthAnotherTry || retries >= waits.size()) {
            return end(TRequestOutcome::Failed);
        }
        if (!WaitBeforeRetry(http, waits[retries++])) {
            return end(TRequestOutcome::Aborted);
        }
    }
}
