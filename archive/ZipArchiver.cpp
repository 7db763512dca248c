/*
 * Sets the general archiver up for standard ZIP: the constructor fills in the record signatures
 * and disables Zip64Mode, and ApplyCompressionMethod derives the method number from the current
 * compression mode.
 */
#include "archive/ZipArchiver.h"

#include "archive/ZipFormat.h"

TZipArchiver::TZipArchiver() {
    Signatures.LocalHeader = zipformat::LocalHeaderSignature;
    Signatures.CentralHeader = zipformat::CentralHeaderSignature;
    Signatures.EndRecord = zipformat::EndRecordSignature;
    Signatures.DataDescriptor = zipformat::DataDescriptorSignature;
    Signatures.Zip64Locator = zipformat::Zip64LocatorSignature;
    Signatures.Zip64EndRecord = zipformat::Zip64EndRecordSignature;
    Zip64Mode = zmDisabled;
}

void TZipArchiver::ApplyCompressionMethod() {
    compressionMethodValue_ = CompressionMode() > 0 ? 8 : 0;
}
