/*
 * Calls the archiver's Fire functions directly, with no archive open, and checks what each one
 * decides. A decision comes back through reference arguments, so a test gives them a starting
 * value, fires the event and reads them again. It may come from a handler set on the archiver,
 * from the prompts object given to SetPrompts, or from a fixed default when neither is there.
 * ScriptedPrompts plays the person: it returns preset answers and keeps the texts, which shows
 * both how an answer was applied and whether a question was put at all.
 */
#include "archive/ZipArchiver.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Answers the component's questions from fixed values and records what was asked.
class ScriptedPrompts : public IZFPrompts {
public:
    // Unless a test sets an answer, each question behaves like a box that was closed or cancelled,
    // so consent is never given by accident.
    TZFOverwriteAnswer Overwrite = TZFOverwriteAnswer::Closed;
    std::optional<TAnsiString> Password; // nullopt: Cancel
    TZFFailureAnswer Failure = TZFFailureAnswer::Closed;
    std::vector<std::u16string> Asked;
    TAnsiString InitialPassword;
    bool RetryOffered = false;

    TZFOverwriteAnswer ConfirmOverwrite(const std::u16string& text) override {
        Asked.push_back(text);
        return Overwrite;
    }
    bool AskPassword(const std::u16string& caption, const std::u16string& prompt,
                     TAnsiString& value) override {
        // A password question adds two entries, caption then prompt, where the other questions add
        // one. A size of 2 therefore means one question.
        Asked.push_back(caption);
        Asked.push_back(prompt);
        // Copied before the answer overwrites it, so a test can see which password the archiver
        // offered as the starting text.
        InitialPassword = value;
        // On cancel the caller's value is left alone, which the "kept" check in
        // PasswordQuestionDefault relies on.
        if (Password) {
            value = *Password;
        }
        return Password.has_value();
    }
    TZFFailureAnswer ConfirmFailure(const std::u16string& text, bool withRetry) override {
        Asked.push_back(text);
        RetryOffered = withRetry;
        return Failure;
    }
};

// Answer is what the person replies; Confirm and ModeAfter are what the archiver must make of it.
struct OverwriteCase {
    TZFOverwriteAnswer Answer;
    bool Confirm;
    TZFOverwriteMode ModeAfter;
};

TEST(ArchiverEvents, OverwriteQuestionDefault) {
    // Yes and No settle one file and leave the mode at omPrompt. The two ToAll answers also change
    // the mode, and a closed box counts as No for this file only.
    const OverwriteCase cases[] = {
        {TZFOverwriteAnswer::Yes, true, omPrompt},
        {TZFOverwriteAnswer::No, false, omPrompt},
        {TZFOverwriteAnswer::NoToAll, false, omNever},
        {TZFOverwriteAnswer::YesToAll, true, omAlways},
        {TZFOverwriteAnswer::Closed, false, omPrompt},
    };
    for (const auto& c : cases) {
        // A new archiver for each row, since a ToAll answer changes its mode and would carry over
        // into the next row.
        TZipArchiver a;
        ScriptedPrompts prompts;
        prompts.Overwrite = c.Answer;
        a.SetPrompts(&prompts);
        a.Options.OverwriteMode = omPrompt;
        std::u16string dest = u"C:\\out\\a.txt";
        // Starts as the opposite of the expected value, so a call that leaves it untouched fails.
        // For Yes it starts false and must become true.
        bool confirm = !c.Confirm;
        a.FireConfirmOverwrite(u"dir\\a.txt", dest, confirm);
        EXPECT_EQ(confirm, c.Confirm);
        EXPECT_EQ(a.Options.OverwriteMode, c.ModeAfter);
        ASSERT_EQ(prompts.Asked.size(), 1u);
        EXPECT_EQ(prompts.Asked[0], u"Overwrite file \"C:\\out\\a.txt\" with \"dir\\a.txt\"");
    }
}

TEST(ArchiverEvents, OverwriteHandlerReplacesQuestion) {
    TZipArchiver a;
    ScriptedPrompts prompts;
    a.SetPrompts(&prompts);
    // The handler takes the place of the question, so the prompts set above must stay unasked. Its
    // new destination has to reach the caller's string.
    a.OnConfirmOverwrite = [](TZFBaseArchiver&, const std::u16string&, std::u16string& dest,
                              bool& confirm) {
        dest = u"other";
        confirm = true;
    };
    std::u16string dest = u"x";
    bool confirm = false;
    a.FireConfirmOverwrite(u"s", dest, confirm);
    EXPECT_TRUE(confirm);
    EXPECT_EQ(dest, u"other");
    EXPECT_TRUE(prompts.Asked.empty());
}

TEST(ArchiverEvents, PasswordQuestionDefault) {
    TZipArchiver a;
    ScriptedPrompts prompts;
    a.SetPrompts(&prompts);
    prompts.Password = "secreto"_ansi;
    TAnsiString password = "old"_ansi;
    // Starts true, so the false checked below must have been set because a password was given.
    bool skip = true;
    // The caption shows the name as 8-bit text: a character outside
    // Windows-1252 becomes "?".
    a.FirePassword(u"dir/\u00e9\u4e16.txt", password, skip);
    EXPECT_EQ(password, "secreto"_ansi);
    EXPECT_FALSE(skip);
    EXPECT_EQ(prompts.InitialPassword, "old"_ansi);
    ASSERT_EQ(prompts.Asked.size(), 2u);
    // The accented letter exists in Windows-1252 and survives; the character after it does not and
    // turns into the question mark.
    EXPECT_EQ(prompts.Asked[0], u"Password for \"dir/\u00e9?.txt\"");
    EXPECT_EQ(prompts.Asked[1], u"Enter password: ");

    // From here on the question is cancelled. skip is still false from the first call, so the true
    // below comes from the cancel.
    prompts.Password.reset();
    password = "kept"_ansi;
    a.FirePassword(u"a", password, skip);
    EXPECT_TRUE(skip);
    EXPECT_EQ(password, "kept"_ansi);
}

// Native is the error number, which decides whether the person is asked at all and whether a retry
// is offered. Action is the result the caller must see.
struct FailureCase {
    int Native;
    TZFFailureAnswer Answer;
    TZFAction Action;
    bool Asked;
    bool RetryOffered;
};

TEST(ArchiverEvents, FailureQuestionDefault) {
    // Error 8 is asked with a retry, and a closed box then means abort. Error 61 is asked without
    // one. Error 45 is not asked, so its scripted Ignore has no effect and the result is fxaAbort.
    const FailureCase cases[] = {
        {8, TZFFailureAnswer::Retry, fxaRetry, true, true},
        {8, TZFFailureAnswer::Ignore, fxaIgnore, true, true},
        {8, TZFFailureAnswer::Abort, fxaAbort, true, true},
        {8, TZFFailureAnswer::Closed, fxaAbort, true, true},
        {61, TZFFailureAnswer::Ignore, fxaIgnore, true, false},
        {45, TZFFailureAnswer::Ignore, fxaAbort, false, false},
    };
    for (const auto& c : cases) {
        TZipArchiver a;
        ScriptedPrompts prompts;
        prompts.Failure = c.Answer;
        a.SetPrompts(&prompts);
        TZFAction action = fxaRetry;
        // The same text goes in for each row, so its number does not follow Native. What varies is
        // the ending: error 8 gets the disk-full hint added, error 61 shows the text unchanged.
        const std::u16string message = u"Invalid size or check sum of file or unsupported "
                                       u"compression format - Native error: 00008";
        a.FireProcessFileFailure(u"a.txt", poExtract, c.Native, 4, message, action);
        EXPECT_EQ(action, c.Action) << c.Native;
        ASSERT_EQ(prompts.Asked.size(), c.Asked ? 1u : 0u);
        if (c.Asked) {
            EXPECT_EQ(prompts.Asked[0],
                      c.Native == 61 ? message
                                     : message + u". File processing error, possibly disk is full");
            EXPECT_EQ(prompts.RetryOffered, c.RetryOffered);
        }
    }
}

TEST(ArchiverEvents, DefaultsWithoutHandlers) {
    TZipArchiver a; // no prompts: every question counts as a closed box
    // Each argument in this test starts as the opposite of its default, or as a different value,
    // so the default must really be written: progress does not cancel, a file is processed, a full
    // disk cancels.
    bool cancel = true;
    a.FireOverallProgress(poExtract, ppStart, 0.0, cancel);
    EXPECT_FALSE(cancel);
    cancel = true;
    a.FireFileProgress(u"x", poExtract, 0.0, ppStart, cancel);
    EXPECT_FALSE(cancel);
    bool confirm = false;
    a.FireConfirmProcessFile(u"x", poExtract, confirm);
    EXPECT_TRUE(confirm);
    cancel = false;
    a.FireDiskFull(0, u"", cancel);
    EXPECT_TRUE(cancel);
    TZFAction action = fxaRetry;
    a.FireProcessFileFailure(u"x", poExtract, 8, 4, u"m", action);
    EXPECT_EQ(action, fxaAbort);
    std::u16string name = u"a/b/c.txt";
    std::uint32_t attr = 0x20;
    a.FireExtractFile(name, attr, "");
    // Slashes become backslashes even when no handler is set.
    EXPECT_EQ(name, u"a\\b\\c.txt");
}

TEST(ArchiverEvents, HandlersReceiveValuesAndSender) {
    TZipArchiver a;
    std::vector<std::string> seen;
    a.OnOverallProgress = [&](TZFBaseArchiver& sender, double progress, TZFProcessOperation op,
                              TZFProgressPhase phase, bool& cancel) {
        EXPECT_EQ(&sender, &a);
        // The enumerators are written as numbers: 100.0 with poExtract and ppEnd gives "overall
        // 100 4 2". Renumbering either enum breaks the expected list.
        seen.push_back("overall " + std::to_string(static_cast<int>(progress)) + " " +
                       std::to_string(op) + " " + std::to_string(phase));
        cancel = true;
    };
    a.OnConfirmProcessFile = [&](TZFBaseArchiver&, const std::u16string&, TZFProcessOperation,
                                 bool& confirm) {
        seen.push_back(confirm ? "confirm entered true" : "confirm entered false");
        confirm = false;
    };
    a.OnExtractFile = [&](TZFBaseArchiver&, std::u16string& name, std::uint32_t& attr,
                          const std::string& comment) {
        // Shows that the separators are already converted when the handler gets the name: "d/f"
        // goes in and "d\f" arrives.
        seen.push_back(name == u"d\\f" ? "normalised" : "raw");
        seen.push_back(comment);
        attr = 0x01;
    };
    bool cancel = false;
    a.FireOverallProgress(poExtract, ppEnd, 100.0, cancel);
    EXPECT_TRUE(cancel);
    // Passed in as false, yet the handler records true: the archiver sets its default before
    // calling the handler, whose own false is then the final word.
    bool confirm = false;
    a.FireConfirmProcessFile(u"x", poExtract, confirm);
    EXPECT_FALSE(confirm);
    std::u16string name = u"d/f";
    std::uint32_t attr = 0x20;
    a.FireExtractFile(name, attr, "note");
    EXPECT_EQ(attr, 0x01u);
    const std::vector<std::string> expected = {"overall 100 4 2", "confirm entered true",
                                               "normalised", "note"};
    EXPECT_EQ(seen, expected);
}

} // namespace
