#pragma once

// What the installation flow needs of whatever shows it (a window through its
// handlers, app/FormHandlers.h; a view without a window for a deployment):
// the messages by id, the text of an unexpected failure, the steps as they
// begin, the progress of the transfers and of the extraction, the cursor,
// the archive component's three questions, and the thread that drives the
// flow. Every call comes on that thread, in the order of the events.

#include "app/FlowMessages.h"
#include "app/ViewThread.h"
#include "archive/ZFEvents.h"

#include <cstdint>
#include <string_view>

// The steps of the flow, as a view is told they begin.
enum class TFlowStep {
    SignIn,
    Download,
    CheckPackage, // the pause and the package file's checks
    Extract,      // the archive is open; its items are extracted next
    RemovePackage,
    WriteMarker,
    FetchInvoice,
    CopyInvoice, // an invoice fetched before, copied into the installation folder
    MakeShortcut,
};

// The step's name as a log gives it ("Extract", ...).
std::string_view NameOf(TFlowStep step);

class IFlowView : public IZFPrompts, public IViewThread {
public:
    // A message for the person at the screen; returns once it has been seen
    // (a window's modal box).
    virtual void ShowMessage(TFlowMessage message) = 0;
    // A failure no message covers (an archive error, a file that cannot be
    // made), as the error box shows it: UTF-8, with its full stop.
    virtual void ShowError(std::string_view utf8) = 0;
    virtual void StepBegins(TFlowStep step) = 0;

    // A response body begins, with its Content-Length or 0; then the body
    // bytes so far after each piece; then its end (also when it failed).
    virtual void TransferBegin(std::int64_t expectedLength) = 0;
    virtual void TransferProgress(std::int64_t count) = 0;
    virtual void TransferEnd() = 0;
    // The extraction's overall progress, 0.0 at its start to 100.0 at its end.
    virtual void ExtractionProgress(double percent) = 0;

    // The hourglass for the whole program, or the default cursor.
    virtual void SetHourglass(bool on) = 0;
};
