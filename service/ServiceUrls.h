#pragma once

#include <BuildSettings.h>

#include <string>

// Where the download service is reached: both bases end with "/". Fixed when
// the program is built; tests point them at a server of their own.
struct TServiceUrls {
    std::string ServiceBaseUrl = SENDARA_SERVICE_BASE_URL; // ficha2.php, facturaDel.php
    std::string PackageBaseUrl = SENDARA_PACKAGE_BASE_URL; // sendara.zip
};
