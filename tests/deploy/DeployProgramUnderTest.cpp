// sendara-deploy-under-test [switches]
//
// The program's deployment tool as ActualizarSendara runs it, for the tests:
// the same RunDeploymentProgram, but with the service's URLs and the folders
// taken from the environment, since the real program's are fixed when it is
// built (the demo service's port, the user's and the machine's folders):
//
//   SENDARA_TEST_SERVICE_URL, SENDARA_TEST_PACKAGE_URL   the two base URLs
//   SENDARA_TEST_DOCUMENTS, SENDARA_TEST_DESKTOP         the user's folders
//   SENDARA_TEST_MACHINE_DOCUMENTS, SENDARA_TEST_MACHINE_DESKTOP
//   SENDARA_TEST_AS_SYSTEM=1                             runs as LocalSystem
//
// A variable that is not set leaves the program's own value.
#include "app/deploy/DeploymentProgram.h"
#include "platform/CodePages.h"
#include "platform/ProgramArguments.h"
#include "platform/ProgramStart.h"

#include <cstdlib>
#include <optional>

namespace {

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void Take(const char* name, std::function<std::u16string()>& folder) {
    if (const auto value = Variable(name)) {
        folder = [path = codepages::Utf8ToWide(*value)] { return path; };
    }
}

} // namespace

int main(int argc, char** argv) {
    const platform::TProgramStart start;
    const std::vector<std::string> arguments = platform::ProgramArguments(argc, argv);
    TDeployProgramSetup setup;
    if (const auto url = Variable("SENDARA_TEST_SERVICE_URL")) {
        setup.Run.Urls.ServiceBaseUrl = *url;
    }
    if (const auto url = Variable("SENDARA_TEST_PACKAGE_URL")) {
        setup.Run.Urls.PackageBaseUrl = *url;
    }
    Take("SENDARA_TEST_DOCUMENTS", setup.Run.Folders.User.Documents);
    Take("SENDARA_TEST_DESKTOP", setup.Run.Folders.User.Desktop);
    Take("SENDARA_TEST_MACHINE_DOCUMENTS", setup.Run.Folders.MachineDocuments);
    Take("SENDARA_TEST_MACHINE_DESKTOP", setup.Run.Folders.MachineDesktop);
    if (Variable("SENDARA_TEST_AS_SYSTEM") == "1") {
        setup.Run.RunsAsSystem = [] { return true; };
    }
    return RunDeploymentProgram(std::span(arguments).subspan(1), setup);
}
