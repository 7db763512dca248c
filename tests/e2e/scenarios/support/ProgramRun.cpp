/*
 * Drives one run through the window's controls and gathers the message texts as ANSI; the outcome
 * is then read from what is still visible.
 */
#include "tests/e2e/scenarios/support/ProgramRun.h"

#include "platform/CodePages.h"

// Members are initialised in declaration order, so the message handler is in place before the
// program starts and is removed after the window.
TProgramRun::TProgramRun(const IUserFolders& folders, TServiceUrls urls, const IDemoService& school)
    : answer_([this](const TShownMessage& message) {
          shown_.push_back(codepages::Utf8ToAnsi(message.Text));
      }),
      identifier_(school.Identifier()), password_(school.Password()),
      window_(StartProgram(folders.Start(), std::move(urls))) {}

void TProgramRun::Run() {
    window_->Show();
    window_->Click(TControl::ButComprar);
    window_->Type(TControl::id, identifier_);
    window_->Type(TControl::con, password_);
    window_->Type(TControl::EditPersona, "Ana Ruiz Soler"_ansi);
    window_->Click(TControl::BotControl);
}

bool TProgramRun::Finished() const {
    return window_->Visible(TControl::Form1) && window_->Visible(TControl::ImageFin);
}

bool TProgramRun::Ended() const {
    return !window_->Visible(TControl::Form1);
}
