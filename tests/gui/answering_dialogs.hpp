// Dialogs that answer at once with prepared results and record what they were shown.
#pragma once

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
};

}  // namespace quillet::testing
