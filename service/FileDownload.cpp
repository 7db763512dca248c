#include "service/FileDownload.h"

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
