#include "service/FileSink.h"

std::string TFileSink::Reason(std::error_code error) {
    return "Windows error " + std::to_string(error.value());
}
