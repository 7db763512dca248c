#pragma once

// The extraction half of the fuzz target: every item of an open archive is
// decoded into a null stream, then the whole archive is extracted into a
// scratch folder. Nothing may be written outside that folder.

class TZipArchiver;

// Every item into a null stream; the errors the component reports are
// expected outcomes.
void DecodeEveryItem(TZipArchiver& archiver);
void FuzzExtractItems(TZipArchiver& archiver);
