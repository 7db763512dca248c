// A question that no test answers fails its test within seconds, with the
// question's text in the output, instead of waiting for a person until
// CTest's limit: this program runs such a test in a process of its own, as
// CTest would, and reads what it printed.

#include "app/win32/ArchivePromptDialogs.h"
#include "platform/CodePages.h"
#include "platform/WideTextWindows.h"
#include "tests/common/RunProcess.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <windows.h>

namespace {

constexpr const wchar_t* ProbeVariable = L"SENDARA_UNANSWERED_DIALOG_PROBE";
// The archive component's failure question that once waited for a person
// under Wine.
constexpr const char16_t* ProbeQuestion =
    u"Cannot create file \"Gu\u00EDa r\u00E1pida.txt\". Native error 00019";

bool InProbe() {
    return GetEnvironmentVariableW(ProbeVariable, nullptr, 0) != 0;
}

// Shows the question and lets nobody answer it.
class TUnansweredProbe : public ::testing::Test {
    void TestBody() override {
        TArchivePromptDialogs prompts;
        prompts.ConfirmFailure(ProbeQuestion, true);
    }
};

// Registered only in the process that the test below starts.
[[maybe_unused]] const bool ProbeRegistered =
    InProbe() && ::testing::RegisterTest("UnansweredDialogProbe", "LeavesTheFailureQuestionOpen",
                                         nullptr, nullptr, __FILE__, __LINE__,
                                         []() -> ::testing::Test* { return new TUnansweredProbe; });

// One variable of this process, set (or removed) for the object's life.
class TScopedVariable {
public:
    TScopedVariable(const wchar_t* name, const wchar_t* value) : name_(name) {
        wchar_t old[256] = {};
        const DWORD length = GetEnvironmentVariableW(name, old, std::size(old));
        if (length > 0 && length < std::size(old)) {
            previous_ = old;
        }
        SetEnvironmentVariableW(name, value);
    }
    ~TScopedVariable() { SetEnvironmentVariableW(name_, previous_ ? previous_->c_str() : nullptr); }
    TScopedVariable(const TScopedVariable&) = delete;
    TScopedVariable& operator=(const TScopedVariable&) = delete;

private:
    const wchar_t* name_;
    std::optional<std::wstring> previous_;
};

std::string ThisProgram() {
    wchar_t path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return codepages::WideToUtf8(platform::FromWide(std::wstring_view(path, length)));
}

TEST(UnansweredDialogs, AQuestionNobodyAnswersFailsItsTestWithItsText) {
    if (InProbe()) {
        GTEST_SKIP() << "the probe's own process";
    }
    const TScopedVariable probe(ProbeVariable, L"1");
    // The probe is the only test of its run, whatever shard this one is.
    const TScopedVariable shards(L"GTEST_TOTAL_SHARDS", nullptr);
    const TScopedVariable shard(L"GTEST_SHARD_INDEX", nullptr);
    const ziptest::ProcessResult run =
        ziptest::RunProcess({ThisProgram(), "--gtest_filter=UnansweredDialogProbe.*"});
    const std::string output = run.Out + run.Err;
    EXPECT_EQ(run.ExitCode, 1) << output;
    EXPECT_NE(output.find("a dialog that no test answered"), std::string::npos) << output;
    EXPECT_NE(output.find(codepages::WideToUtf8(ProbeQuestion)), std::string::npos) << output;
    EXPECT_NE(output.find("[  FAILED  ] UnansweredDialogProbe.LeavesTheFailureQuestionOpen"),
              std::string::npos)
        << output;
}

} // namespace
