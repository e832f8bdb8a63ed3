// SPDX-License-Identifier: GPL-3.0-or-later
// The file dialogs and message boxes the window uses, behind a small interface so that tests can
// answer them without running a modal loop.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "core/credentials.hpp"

class QWidget;

namespace quillet {

// A further choice of file type in a file dialog.
struct FileFilter {
    std::string description;  // e.g. "CSV"
    std::string patterns;     // e.g. "*.csv"
    std::string defaultExt;   // appended by the dialog while this filter is chosen; may be empty
};

// A folder among a file dialog's places.
struct FilePlace {
    std::string folder;   // in the file system's bytes
    std::string caption;  // UTF-8
};

// How one file dialog is set up.
struct FileDialogSettings {
    std::string title;
    std::string filterDescription;  // e.g. "Quillet File"
    std::string filterPattern;      // e.g. "*.qlf"
    std::string defaultExt;         // without the dot; appended to a name that has no extension
    bool hideReadOnly = true;       // no read-only check box
    bool resizable = true;
    bool fileMustExist = false;
    bool overwritePrompt = false;  // ask before an existing file is replaced
    std::string initialDir;        // empty: no start folder
    // Offered before the filter above and chosen at the start, when it has patterns.
    FileFilter firstFilter;
    // Offered after the first filter, which stays the one chosen at the start.
    std::vector<FileFilter> moreFilters;
    // Folders added to the dialog's places, each with its caption (UTF-8), when they exist.
    std::vector<FilePlace> places;
};

// What the sign-in dialog shows: the telephone asked for credentials (again, when retry).
// Texts of the sign-in dialog are UTF-8, as the keyring keeps them and browsers send them.
struct SignInRequest {
    std::string address;           // as the user typed it
    std::string user;              // filled in beforehand; empty when none is known
    bool retry = false;            // the last credentials were not accepted
    bool keyringAvailable = true;  // "remember" is offered only with a keyring to keep it in
};

struct SignInAnswer : Credentials {
    bool remember = false;
};

// The answer to the question before closing a window with unsaved edits.
enum class UnsavedAnswer { Save, Discard, Cancel };

// File names are as the user sees them; the core's UTF-8 name is made only where a file is
// opened (TForm1::FilePath).
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The chosen file name, or nothing when the user cancels.
    virtual std::optional<QString> RunOpenDialog(const FileDialogSettings& settings,
                                                 const QString& initialName) = 0;
    virtual std::optional<QString> RunSaveDialog(const FileDialogSettings& settings,
                                                 const QString& initialName) = 0;
    // A modal error box (error icon, OK button).
    virtual void ShowError(const std::string& caption, const std::string& text) = 0;
    // Asks for a user name and password for a telephone; nothing when the user cancels.
    virtual std::optional<SignInAnswer> AskCredentials(const SignInRequest& request) = 0;
    // A modal question with the buttons Ja and Nee, Nee the default (also Esc); true for Ja.
    virtual bool AskYesNo(const std::string& caption, const std::string& text) = 0;
    // A modal question with the buttons "Opslaan...", "Niet opslaan" and "Annuleren", Annuleren
    // the default (also Esc).
    virtual UnsavedAnswer AskUnsaved(const std::string& caption, const std::string& text) = 0;
    // Asks for one line of text, starting with initial; nothing when the user cancels.
    virtual std::optional<QString> AskText(const std::string& title, const std::string& label,
                                           const QString& initial) = 0;
};

// The real dialogs: QFileDialog and QMessageBox, parented to a window.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    std::optional<QString> RunOpenDialog(const FileDialogSettings& settings,
                                         const QString& initialName) override;
    std::optional<QString> RunSaveDialog(const FileDialogSettings& settings,
                                         const QString& initialName) override;
    void ShowError(const std::string& caption, const std::string& text) override;
    std::optional<SignInAnswer> AskCredentials(const SignInRequest& request) override;
    bool AskYesNo(const std::string& caption, const std::string& text) override;
    UnsavedAnswer AskUnsaved(const std::string& caption, const std::string& text) override;
    std::optional<QString> AskText(const std::string& title, const std::string& label,
                                   const QString& initial) override;

private:
    QWidget* parent_;  // not owned
};

// Appends "." + ext when the last path component has no extension; an empty ext changes nothing.
QString WithDefaultExt(const QString& fileName, const QString& ext);

}  // namespace quillet
