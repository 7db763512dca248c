// libFuzzer's entry for the HTTP response fuzz target.

#include "fuzz/HttpResponseEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzHttpResponse(data, size);
    return 0;
}
