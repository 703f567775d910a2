/*
 * Holds one process-wide error record, filled when an error is raised and read back for the box
 * text.
 */
#include "app/FatalError.h"

#include "app/Application.h"
#include "app/NumberFormat.h"

namespace {

struct FatalErrorRecord {
    std::string text;
    bool pending = false;
    int code = 0;
};

FatalErrorRecord& Record() {
    static FatalErrorRecord record;
    return record;
}

}  // namespace

void RaiseFatalError(std::string_view text, int code) {
    FatalErrorRecord& record = Record();
    record.text.assign(text);
    record.pending = true;
    record.code = code;
    // The record is complete before the quit request, so whatever the request sets off can already
    // read it.
    RequestQuit();
}

bool IsFatalErrorPending() {
    return Record().pending;
}

std::string FatalErrorBoxText() {
    return Record().text + "\n\nError Code [" + FormatNumber(Record().code) + "]";
}

void ClearFatalError() {
    Record() = FatalErrorRecord{};
}
