// SPDX-License-Identifier: GPL-3.0-or-later
// Dialogs that answer at once with prepared results and record what they were shown.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs.hpp"

namespace quillet::testing {

class AnsweringDialogs : public Dialogs {
public:
    struct Error {
        std::string caption;
        std::string text;
    };

    std::optional<QString> openAnswer;
    std::optional<QString> saveAnswer;
    std::vector<QString> openedWith;  // initial names the dialogs were started with
    std::vector<FileDialogSettings> settingsSeen;
    std::vector<Error> errors;
    // Answers to the sign-in dialog, taken in order; nothing (cancel) once they run out.
    std::vector<std::optional<SignInAnswer>> signInAnswers;
    std::vector<SignInRequest> signInRequests;
    // The answer to every yes/no question, and the questions asked; answers in nextYesNo are
    // taken first, in order.
    bool yesNoAnswer = true;
    std::deque<bool> nextYesNo;
    std::vector<Error> questions;
    // The answer to every close question, and the questions asked.
    UnsavedAnswer unsavedAnswer = UnsavedAnswer::Discard;
    std::vector<Error> unsavedQuestions;
    // Answers to AskText, taken in order; nothing (cancel) once they run out.
    std::vector<std::optional<QString>> textAnswers;
    std::vector<std::string> textTitles;

    std::optional<QString> RunOpenDialog(const FileDialogSettings& settings,
                                         const QString& initialName) override {
        settingsSeen.push_back(settings);
        openedWith.push_back(initialName);
        return openAnswer;
    }
    std::optional<QString> RunSaveDialog(const FileDialogSettings& settings,
                                         const QString& initialName) override {
        settingsSeen.push_back(settings);
        openedWith.push_back(initialName);
        return saveAnswer;
    }
    void ShowError(const std::string& caption, const std::string& text) override {
        errors.push_back({caption, text});
    }
    std::optional<SignInAnswer> AskCredentials(const SignInRequest& request) override {
        signInRequests.push_back(request);
        if (signInRequests.size() > signInAnswers.size()) return std::nullopt;
        return signInAnswers[signInRequests.size() - 1];
    }
    bool AskYesNo(const std::string& caption, const std::string& text) override {
        questions.push_back({caption, text});
        if (!nextYesNo.empty()) {
            const bool answer = nextYesNo.front();
            nextYesNo.pop_front();
            return answer;
        }
        return yesNoAnswer;
    }
    UnsavedAnswer AskUnsaved(const std::string& caption, const std::string& text) override {
        unsavedQuestions.push_back({caption, text});
        return unsavedAnswer;
    }
    std::optional<QString> AskText(const std::string& title, const std::string& /*label*/,
                                   const QString& /*initial*/) override {
        textTitles.push_back(title);
        if (textTitles.size() > textAnswers.size()) return std::nullopt;
        return textAnswers[textTitles.size() - 1];
    }
};

}  // namespace quillet::testing
