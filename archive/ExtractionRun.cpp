// Placeholder for the item selection and the extraction run, which live in
// their own files once written: until then nothing is selected and a run
// processes nothing.

#include "archive/ZFBaseArchiver.h"

void TZFBaseArchiver::MarkSelectedItems() {}

void TZFBaseArchiver::RunOperation(TZFProcessOperation) {}
