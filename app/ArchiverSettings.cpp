/*
 * Assigns fixed values to the caller's archiver and opens no archive.
 * TInstallationFlow::BindEvents applies them during construction, before ExtractPackage adds the
 * overwrite mode, the base folder and the file masks.
 */
#include "app/ArchiverSettings.h"

void ApplyStoredSettings(TZipArchiver& archiver) {
    archiver.Name = "Archiver";
    archiver.ExtractCorruptedFiles = false;
    archiver.UnicodeFilenames = true;
    archiver.Options.OEMFileNames = true;
    archiver.Options.FlushBuffers = true;
    archiver.Options.ShareMode = smShareCompat;
    archiver.SetInMemory(false);
    archiver.SetSpanningMode(smNone);
    archiver.SpanningOptions.AdvancedNaming = true;
    archiver.SpanningOptions.VolumeSize = vsAutoDetect;
    archiver.Zip64Mode = zmDisabled;
    archiver.SetCompressionLevel(clMax);
    archiver.SetCompressionMode(9);
}
