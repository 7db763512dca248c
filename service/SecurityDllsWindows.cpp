#include "service/SecurityDllsWindows.h"

#include "service/HttpErrors.h"

namespace {

template <typename TTable> const TTable& Bound() {
    try {
        static const TTable table;
        return table;
    } catch (const std::system_error& missing) {
        throw EHttpError(THttpFailure::Setup, missing.what());
    }
}

} // namespace

const TSecur32& Secur32() {
    return Bound<TSecur32>();
}

const TCrypt32& Crypt32() {
    return Bound<TCrypt32>();
}
