#pragma once

// Runs of the deployment tool for the tests, each a process of its own: the
// program's stand-in (sendara-deploy-under-test) with a test's URLs and
// folders in its environment, or the real program.

#include "DemoServiceRun.h"
#include "tests/common/RunProcess.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

// The stand-in, whose environment names the service and the folders.
ziptest::ProcessResult RunDeployment(const std::vector<std::string>& arguments,
                                     const ziptest::TEnvironment& environment);

// The real program, as a deployment tool starts it.
ziptest::ProcessResult RunProgram(const std::vector<std::string>& arguments,
                                  const ziptest::TEnvironment& environment = {});

// A credentials file of the three inputs, only its owner may read it.
std::filesystem::path WriteCredentials(const std::filesystem::path& folder,
                                       const std::string& identifier, const std::string& password,
                                       const std::string& person = "Ana Ruiz Gómez");

// --download-to into share, signed in as the service's demo school with a
// credentials file written into folder.
ziptest::ProcessResult FillShare(const TDemoServiceRun& service, const std::filesystem::path& share,
                                 const std::filesystem::path& folder);

// A path as the program's command line takes it (UTF-8).
std::string Arg(const std::filesystem::path& path);

// The files and folders an installation of the package whose items lie in
// items leaves: every item but the ".dll" ones (and the folders they need),
// the marker and the invoice.
std::set<std::string> InstalledTreeOf(const std::filesystem::path& items);

// Every byte of each file below root, by its path relative to root.
std::map<std::string, std::string> FilesBelow(const std::filesystem::path& root);
