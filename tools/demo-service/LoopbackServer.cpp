#include "tools/demo-service/LoopbackServer.h"

#include "platform/FileHandle.h"
#include "platform/SocketSendLinux.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/time.h>
#include <utility>

namespace demo {
namespace {

constexpr std::size_t MaxRequestHead = 64 * 1024;

// Reads errno, so it has to be called straight after the failed system call.
std::runtime_error SystemError(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

const char* Reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 304:
        return "Not Modified";
    case 206:
        return "Partial Content";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 416:
        return "Range Not Satisfiable";
    default:
        return "Internal Server Error";
    }
}

// The request line and header fields, up to the empty line; empty when the
// peer closed first or sent too much.
std::string ReadRequestHead(int fd) {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the peer closed, and a negative result includes the receive timeout. The size
        // is tested before the new bytes are added, so a head can pass the limit by up to one
        // buffer.
        if (got <= 0 || head.size() > MaxRequestHead) {
            return {};
        }
        head.append(buffer, static_cast<std::size_t>(got));
    }
    return head;
}

bool ParseRequestLine(const std::string& head, THttpRequest& request) {
    const std::string line = head.substr(0, head.find("\r\n"));
    const std::size_t first = line.find(' ');
    const std::size_t second = line.find(' ', first + 1);
    // Two blanks are required, as in "GET /a?b=1 HTTP/1.1", which gives the method "GET", the path
    // "/a" and the query "b=1". The version after the second blank is not looked at.
    if (first == std::string::npos || second == std::string::npos) {
        return false;
    }
    request.Method = line.substr(0, first);
    const std::string target = line.substr(first + 1, second - first - 1);
    const std::size_t mark = target.find('?');
    request.Path = target.substr(0, mark);
    request.Query = mark == std::string::npos ? std::string{} : target.substr(mark + 1);
    // The field lines, up to the empty line; lines without a colon are skipped.
    for (std::size_t at = head.find("\r\n") + 2; at < head.size();) {
        const std::size_t end = head.find("\r\n", at);
        // An empty line has its line break right at its start; whatever follows it is ignored.
        if (end == std::string::npos || end == at) {
            break;
        }
        const std::string line = head.substr(at, end - at);
        at = end + 2;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        const std::size_t first = line.find_first_not_of(" \t", colon + 1);
        const std::size_t last = line.find_last_not_of(" \t");
        // A value of blanks only is stored as empty. The test on first also keeps last from being
        // used when it points at the colon.
        request.Fields.emplace_back(
            line.substr(0, colon),
            first == std::string::npos ? std::string{} : line.substr(first, last - first + 1));
    }
    return true;
}

// Owns the socket, so every return closes the connection. The handler runs on this connection's
// thread, at the same time as others, and must not let an exception escape, which would end the
// process.
void Serve(TSocket connection, const THttpHandler& handler) {
    const timeval limit{30, 0}; // a silent client does not hold a thread for ever
    ::setsockopt(connection.Fd(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    TResponseWriter writer(connection.Fd());
    THttpRequest request;
    const std::string head = ReadRequestHead(connection.Fd());
    // Nothing is answered when no complete head arrived, for example after the receive timeout.
    if (head.empty()) {
        return;
    }
    if (!ParseRequestLine(head, request)) {
        writer.Head(400, "text/plain", 0);
        return;
    }
    if (request.Method != "GET") {
        writer.Head(405, "text/plain", 0);
        return;
    }
    handler(request, writer);
}

} // namespace

std::string THttpRequest::Field(std::string_view name) const {
    for (const auto& [fieldName, value] : Fields) {
        // Equal lengths are checked first because std::equal reads as many characters of fieldName
        // as name has.
        if (fieldName.size() == name.size() &&
            std::equal(name.begin(), name.end(), fieldName.begin(), [](char a, char b) {
                // tolower is undefined for negative values, which a plain char above 0x7F may
                // have.
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            return value;
        }
    }
    return {};
}

bool TResponseWriter::Head(int status, std::string_view contentType, std::uint64_t contentLength,
                           std::string_view extraFields) {
    const std::string head = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) +
                             "\r\nContent-Type: " + std::string(contentType) +
                             "\r\nContent-Length: " + std::to_string(contentLength) + "\r\n" +
                             std::string(extraFields) +
                             "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
    // A true result from SendAll is taken as failure, hence the negation here and in Body.
    return !platform::SendAll(fd_, head);
}

bool TResponseWriter::Body(std::string_view bytes) {
    return !platform::SendAll(fd_, bytes);
}

TLoopbackServer::TLoopbackServer(std::uint16_t port)
    : listener_(::socket(AF_INET, SOCK_STREAM, 0)) {
    if (listener_.Fd() < 0) {
        throw SystemError("socket");
    }
    // Lets a restarted service bind the port again while old connections are still in TIME_WAIT.
    const int yes = 1;
    ::setsockopt(listener_.Fd(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::bind(listener_.Fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw SystemError("cannot listen on 127.0.0.1:" + std::to_string(port));
    }
    if (::listen(listener_.Fd(), 16) != 0) {
        throw SystemError("listen");
    }
    // With port 0 the system chose the port during bind, so the real number is read back for
    // Port().
    socklen_t length = sizeof address;
    ::getsockname(listener_.Fd(), reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
}

TLoopbackServer::~TLoopbackServer() {
    // Waits for each request still being served; destroying a std::thread that was not joined
    // would terminate the process.
    for (auto& connection : connections_) {
        connection->Thread.join();
    }
}

void TLoopbackServer::ForgetFinished() {
    for (auto it = connections_.begin(); it != connections_.end();) {
        // Done is the last thing the worker sets, so the join takes hardly any time.
        if ((*it)->Done) {
            (*it)->Thread.join();
            it = connections_.erase(it);
        } else {
            ++it;
        }
    }
}

void TLoopbackServer::Run(const THttpHandler& handler) {
    for (;;) {
        TSocket connection(::accept(listener_.Fd(), nullptr, nullptr));
        // Finished threads are collected each time accept returns, so they stay in the list until
        // then.
        ForgetFinished();
        if (connection.Fd() < 0) {
            continue;
        }
        auto entry = std::make_unique<TConnection>();
        // The entry lives on the heap, so raw stays valid when the unique_ptr moves into the list.
        // The handler is captured by reference and must outlive the workers.
        TConnection* raw = entry.get();
        raw->Thread = std::thread([raw, &handler, c = std::move(connection)]() mutable {
            Serve(std::move(c), handler);
            raw->Done = true;
        });
        connections_.push_back(std::move(entry));
    }
}

} // namespace demo
