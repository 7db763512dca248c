#pragma once

// What a test sees of a request: the pieces written to the destination and
// the progress events in the order they came.

#include "service/HttpClient.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// Keeps every piece it is given, so tests can check sizes as well as bytes.
class TRecordingSink final : public THttpSink {
public:
    void Write(std::span<const char> piece) override {
        Pieces.emplace_back(piece.data(), piece.size());
        Data.append(piece.data(), piece.size());
    }
    std::vector<std::string> Pieces;
    std::string Data;
};

struct TWorkEvent {
    enum TKind { Begin, Work, End } Kind;
    std::int64_t Value; // expected length for Begin, count for Work, 0 for End
    bool operator==(const TWorkEvent&) const = default;
};

inline void PrintTo(const TWorkEvent& event, std::ostream* out) {
    static constexpr const char* Names[] = {"Begin", "Work", "End"};
    *out << Names[event.Kind] << "(" << event.Value << ")";
}

// Binds the client's three progress events to a log.
inline std::vector<TWorkEvent>& RecordWork(THttpClient& client, std::vector<TWorkEvent>& log) {
    client.OnWorkBegin = [&log](TWorkMode mode, std::int64_t length) {
        if (mode == TWorkMode::wmRead) {
            log.push_back({TWorkEvent::Begin, length});
        }
    };
    client.OnWork = [&log](TWorkMode mode, std::int64_t count) {
        if (mode == TWorkMode::wmRead) {
            log.push_back({TWorkEvent::Work, count});
        }
    };
    client.OnWorkEnd = [&log](TWorkMode mode) {
        if (mode == TWorkMode::wmRead) {
            log.push_back({TWorkEvent::End, 0});
        }
    };
    return log;
}
