#include "app/dialogs.hpp"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

#include "app/sign_in_dialog.hpp"

namespace quillet {

namespace {

std::optional<std::string> RunFileDialog(QWidget* parent, const FileDialogSettings& settings,
                                         const std::string& initialName,
                                         QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, QString::fromStdString(settings.title),
                       QString::fromStdString(settings.initialDir));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(settings.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilter(
        QString::fromStdString(settings.filterDescription + " (" + settings.filterPattern + ")"));
    dialog.setDefaultSuffix(QString::fromStdString(settings.defaultExt));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !settings.overwritePrompt);
    dialog.setSizeGripEnabled(settings.resizable);
    if (!initialName.empty()) dialog.selectFile(QFile::decodeName(initialName.c_str()));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    return QFile::encodeName(files.first()).toStdString();
}

}  // namespace

std::optional<std::string> QtDialogs::RunOpenDialog(const FileDialogSettings& settings,
                                                    const std::string& initialName) {
    return RunFileDialog(parent_, settings, initialName, QFileDialog::AcceptOpen);
}

std::optional<std::string> QtDialogs::RunSaveDialog(const FileDialogSettings& settings,
                                                    const std::string& initialName) {
    return RunFileDialog(parent_, settings, initialName, QFileDialog::AcceptSave);
}

void QtDialogs::ShowError(const std::string& caption, const std::string& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok, parent_);
    box.exec();
}

std::string WithDefaultExt(const std::string& fileName, const std::string& ext) {
    if (ext.empty() || fileName.empty()) return fileName;
    const auto slash = fileName.find_last_of('/');
    const std::string_view base =
        std::string_view(fileName).substr(slash == std::string::npos ? 0 : slash + 1);
    if (base.empty() || base.find('.') != std::string_view::npos) return fileName;
    return fileName + "." + ext;
}

std::optional<SignInAnswer> QtDialogs::AskCredentials(const SignInRequest& request) {
    SignInDialog dialog(request, parent_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Answer();
}

}  // namespace quillet
