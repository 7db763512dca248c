#include "tools/demo-service/DemoService.h"

#include "tools/demo-service/InvoicePdf.h"
#include "tools/demo-service/QueryDecoding.h"
#include "tools/demo-service/SignInReply.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

namespace demo {
namespace {

constexpr std::size_t PieceSize = 32 * 1024;
constexpr std::string_view PhpPage = "text/html; charset=windows-1252";

std::mutex LogLock;

void Reply(TResponseWriter& writer, int status, std::string_view type, std::string_view body) {
    if (writer.Head(status, type, body.size())) {
        writer.Body(body);
    }
}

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

} // namespace

void TDemoService::Handle(const THttpRequest& request, TResponseWriter& writer) const {
    int status = 404;
    if (request.Path == config_.ServicePath + "ficha2.php") {
        status = SignIn(request, writer);
    } else if (request.Path == config_.ServicePath + "facturaDel.php") {
        status = Invoice(request, writer);
    } else if (request.Path == config_.PackagePath + "sendara.zip") {
        status = Package(writer);
    } else {
        Reply(writer, status, "text/plain", "Not found\n");
    }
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
    Reply(writer, 200, PhpPage, customer ? SignInReply(*customer) : std::string(RefusedReply));
    return 200;
}

// The invoice goes only to the school it belongs to.
int TDemoService::Invoice(const THttpRequest& request, TResponseWriter& writer) const {
    const TQueryValues q = ParseQuery(request.Query);
    if (!config_.Customers.Find(Value(q, "id"), Value(q, "con"))) {
        Reply(writer, 403, "text/plain", "Unknown school\n");
        return 403;
    }
    try {
        Reply(writer, 200, "application/pdf", MakeInvoicePdf(InvoiceValuesOf(q)));
        return 200;
    } catch (const std::exception& e) {
        Reply(writer, 500, "text/plain", std::string(e.what()) + "\n");
        return 500;
    }
}

int TDemoService::Package(TResponseWriter& writer) const {
    TPacedSender sender(writer, config_.RateKiBPerSecond);
    if (config_.Package) {
        const std::string_view bytes = *config_.Package;
        if (writer.Head(200, "application/zip", bytes.size())) {
            for (std::size_t at = 0; at < bytes.size(); at += PieceSize) {
                if (!sender.Send(bytes.substr(at, PieceSize))) {
                    break;
                }
            }
        }
        return 200;
    }
    std::ifstream file(config_.PackageFile, std::ios::binary);
    std::error_code error;
    const auto size = std::filesystem::file_size(config_.PackageFile, error);
    if (!file || error) {
        Reply(writer, 404, "text/plain", "Not found\n");
        return 404;
    }
    if (writer.Head(200, "application/zip", size)) {
        std::string piece(PieceSize, '\0');
        while (file.read(piece.data(), piece.size()) || file.gcount() > 0) {
            if (!sender.Send(std::string_view(piece).substr(0, file.gcount()))) {
                break;
            }
        }
    }
    return 200;
}

} // namespace demo
