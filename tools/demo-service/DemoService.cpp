#include "tools/demo-service/DemoService.h"

#include "tools/demo-service/InvoicePdf.h"
#include "tools/demo-service/QueryDecoding.h"
#include "tools/demo-service/SignInReply.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>

namespace demo {
namespace {

// Also the step of the pacing: at 64 KiB per second, the sender waits until half a second has been
// used for each piece.
constexpr std::size_t PieceSize = 32 * 1024;
constexpr std::string_view PhpPage = "text/html; charset=windows-1252";

// One lock for the whole process, so lines stay whole even if several services share a log stream.
std::mutex LogLock;

void Reply(TResponseWriter& writer, int status, std::string_view type, std::string_view body) {
    if (writer.Head(status, type, body.size())) {
        writer.Body(body);
    }
}

// A missing key and an empty value look the same to the callers.
std::string Value(const TQueryValues& values, const std::string& key) {
    const auto it = values.find(key);
    return it == values.end() ? std::string{} : it->second;
}

TInvoiceValues InvoiceValuesOf(const TQueryValues& q) {
    return TInvoiceValues{Value(q, "factura"),   Value(q, "fecha"),     Value(q, "precio"),
                          Value(q, "gastos"),    Value(q, "nombre"),    Value(q, "direccion"),
                          Value(q, "localidad"), Value(q, "provincia"), Value(q, "nif")};
}

// Sends the body in pieces, slowed to the configured rate so that a demo on
// loopback shows its progress as a real download would.
class TPacedSender {
public:
    TPacedSender(TResponseWriter& writer, unsigned rateKiB) : writer_(writer), rate_(rateKiB) {}
    bool Send(std::string_view piece) {
        if (!writer_.Body(piece)) {
            return false;
        }
        // The wait is measured from start_ over all bytes sent, so time spent writing counts and
        // delays do not add up. At 1024 KiB per second, the first 32 KiB piece is due at 31,250
        // microseconds and the second at 62,500. A rate of 0 means no waiting.
        sent_ += piece.size();
        if (rate_ > 0) {
            std::this_thread::sleep_until(
                start_ + std::chrono::microseconds(sent_ * 1'000'000 / (rate_ * 1024ull)));
        }
        return true;
    }

private:
    TResponseWriter& writer_;
    unsigned rate_;
    std::uint64_t sent_ = 0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// A strong ETag of bytes held in memory: their length and FNV-1a hash.
std::string MemoryETag(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        // Without the cast, bytes from 0x80 up could be sign-extended and alter the upper bits of
        // the hash.
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    char text[48];
    std::snprintf(text, sizeof text, "\"%zx-%016llx\"", bytes.size(),
                  static_cast<unsigned long long>(hash));
    return text;
}

// A file's validators as static-file servers make them: its modification
// time and size.
std::optional<TValidators> FileValidators(const std::filesystem::path& file, std::uint64_t& size) {
    // Anything but a regular file gives no validators, and size is then left untouched. The
    // nanoseconds in the tag tell apart two versions of equal size written within one second,
    // where the file system records them.
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    size = static_cast<std::uint64_t>(info.st_size);
    char etag[64];
    std::snprintf(etag, sizeof etag, "\"%llx.%09ld-%llx\"",
                  static_cast<unsigned long long>(info.st_mtim.tv_sec), info.st_mtim.tv_nsec,
                  static_cast<unsigned long long>(size));
    return TValidators{etag, HttpDate(info.st_mtim.tv_sec)};
}

// The date of a package held in memory: when the process's first service
// took one. Each service of the process gives the same date, so that a part
// asked for by the date one of them gave still matches in the next (a date
// taken anew by each could fall in the next second).
std::time_t MemoryPackageDate() {
    static const std::time_t date = std::time(nullptr);
    return date;
}

} // namespace

TDemoService::TDemoService(TServiceConfig config) : config_(std::move(config)) {
    if (config_.Package) {
        memoryValidators_ = {MemoryETag(*config_.Package), HttpDate(MemoryPackageDate())};
    }
}

void TDemoService::Handle(const THttpRequest& request, TResponseWriter& writer) const {
    int status = 404;
    // The file names are appended directly, so ServicePath and PackagePath must end with "/".
    if (request.Path == config_.ServicePath + "ficha2.php") {
        status = SignIn(request, writer);
    } else if (request.Path == config_.ServicePath + "facturaDel.php") {
        status = Invoice(request, writer);
    } else if (request.Path == config_.PackagePath + "sendara.zip") {
        status = Package(request, writer);
    } else {
        Reply(writer, status, "text/plain", "Not found\n");
    }
    // Logged after the reply, so the line for a download appears once its transfer has ended.
    Log(request, status);
}

// Requests are logged without their query, which carries the password.
void TDemoService::Log(const THttpRequest& request, int status) const {
    const std::lock_guard lock(LogLock);
    *config_.Log << request.Method << ' ' << request.Path << " -> " << status << std::endl;
}

int TDemoService::SignIn(const THttpRequest& request, TResponseWriter& writer) const {
    const TQueryValues q = ParseQuery(request.Query);
    const TDemoCustomer* customer = config_.Customers.Find(Value(q, "id"), Value(q, "clave"));
    // A refusal is also a 200; the client has to tell the two apart by the body.
    Reply(writer, 200, PhpPage, customer ? SignInReply(*customer) : std::string(RefusedReply));
    return 200;
}

// The invoice goes only to the school it belongs to.
int TDemoService::Invoice(const THttpRequest& request, TResponseWriter& writer) const {
    const TQueryValues q = ParseQuery(request.Query);
    // The password arrives as "con" here, but as "clave" at sign-in.
    if (!config_.Customers.Find(Value(q, "id"), Value(q, "con"))) {
        Reply(writer, 403, "text/plain", "Unknown school\n");
        return 403;
    }
    try {
        // The PDF is built before Reply is entered, so if that throws, no header has gone out and
        // a 500 can still be sent.
        Reply(writer, 200, "application/pdf", MakeInvoicePdf(InvoiceValuesOf(q)));
        return 200;
    } catch (const std::exception& e) {
        Reply(writer, 500, "text/plain", std::string(e.what()) + "\n");
        return 500;
    }
}

int TDemoService::Package(const THttpRequest& request, TResponseWriter& writer) const {
    TPacedSender sender(writer, config_.RateKiBPerSecond);
    std::uint64_t size = 0;
    TValidators validators = memoryValidators_;
    std::ifstream file;
    if (config_.Package) {
        size = config_.Package->size();
    } else {
        const auto found = FileValidators(config_.PackageFile, size);
        file.open(config_.PackageFile, std::ios::binary);
        if (!found || !file) {
            Reply(writer, 404, "text/plain", "Not found\n");
            return 404;
        }
        validators = *found;
    }
    // A copy that is still this one is not sent again, as a web server does.
    if (NotModified(request.Field("If-None-Match"), request.Field("If-Modified-Since"),
                    validators)) {
        writer.Head(304, "application/zip", 0, NotModifiedFields(validators));
        return 304;
    }
    const TRangeAnswer answer =
        AnswerRange(request.Field("Range"), request.Field("If-Range"), validators, size);
    if (!writer.Head(answer.Status, answer.Status == 416 ? "text/plain" : "application/zip",
                     answer.Length(size), answer.Fields(validators, size)) ||
        answer.Status == 416) {
        return answer.Status;
    }
    std::uint64_t at = answer.Status == 206 ? answer.First : 0;
    const std::uint64_t end = at + answer.Length(size);
    if (config_.Package) {
        const std::string_view bytes = *config_.Package;
        for (; at < end; at += PieceSize) {
            if (!sender.Send(bytes.substr(at, std::min<std::uint64_t>(PieceSize, end - at)))) {
                break;
            }
        }
        return answer.Status;
    }
    file.seekg(static_cast<std::streamoff>(at));
    std::string piece(PieceSize, '\0');
    while (at < end) {
        const auto want =
            static_cast<std::streamsize>(std::min<std::uint64_t>(PieceSize, end - at));
        if (!file.read(piece.data(), want) && file.gcount() == 0) {
            break;
        }
        at += static_cast<std::uint64_t>(file.gcount());
        if (!sender.Send(std::string_view(piece).substr(0, file.gcount()))) {
            break;
        }
    }
    return answer.Status;
}

} // namespace demo
