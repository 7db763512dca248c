#include "service/FileSink.h"

std::string TFileSink::Reason(std::error_code error) {
    return error.message(); // strerror's text
}
