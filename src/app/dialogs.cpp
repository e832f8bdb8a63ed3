// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialogs.hpp"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "app/sign_in_dialog.hpp"

namespace quillet {

namespace {

// Where the places list keeps a place's address (Qt's QUrlModel::UrlRole).
constexpr int kPlaceUrlRole = Qt::UserRole + 1;

// Adds the folders that exist to the dialog's places, each named by its caption: the places
// list (Qt's own, an item model) shows a folder's own name otherwise.
void AddPlaces(QFileDialog& dialog, const std::vector<FilePlace>& places) {
    // Starts from the places already there, because setSidebarUrls replaces the whole list.
    QList<QUrl> urls = dialog.sidebarUrls();
    std::vector<std::pair<QUrl, QString>> captions;
    for (const FilePlace& place : places) {
        const QString folder = QFile::decodeName(QByteArray::fromStdString(place.folder));
        if (place.folder.empty() || !QFileInfo(folder).isDir()) continue;
        const QUrl url = QUrl::fromLocalFile(folder);
        // A folder that is already listed is not added twice, but it still gets its caption.
        if (!urls.contains(url)) urls << url;
        captions.emplace_back(url, QString::fromStdString(place.caption));
    }
    if (captions.empty()) return;
    dialog.setSidebarUrls(urls);
    // Reaches into Qt's own dialog by the child's object name. When no such child is found, the
    // places remain but keep their folder names.
    const auto* sidebar = dialog.findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
    auto* model = sidebar ? sidebar->model() : nullptr;
    if (!model) return;
    // Captures by value: the lambda stays connected to the model after this function has returned
    // and its locals are gone.
    const auto name = [model, captions] {
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            for (const auto& [url, caption] : captions) {
                // setData raises dataChanged, which calls this lambda again. The comparison with
                // the present caption ends that: for a folder with one caption, the nested call
                // finds it in place and changes nothing.
                if (index.data(kPlaceUrlRole).toUrl() == url && index.data() != caption) {
                    model->setData(index, caption);
                }
            }
        }
    };
    name();
    // The list names a place again by its folder once the dialog has read the folder.
    QObject::connect(model, &QAbstractItemModel::dataChanged, &dialog, name);
}

std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogSettings& settings,
                                     const QString& initialName, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, QString::fromStdString(settings.title),
                       QString::fromStdString(settings.initialDir));
    dialog.setAcceptMode(mode);
    // Whether the file must exist comes from the settings, not from the open or save mode.
    dialog.setFileMode(settings.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The two lists run in parallel: suffixes[i] belongs to filters[i]. Every filter added needs
    // its suffix added too, even an empty one, or the lookup by index below picks the wrong
    // extension.
    QStringList filters;
    QStringList suffixes;
    // The optional first filter goes ahead of the main one, so its extension becomes the initial
    // default. A description "Lists" with patterns "*.xml" becomes "Lists (*.xml)", the form in
    // which Qt finds the patterns between the parentheses.
    if (!settings.firstFilter.patterns.empty()) {
        const FileFilter& first = settings.firstFilter;
        filters << QString::fromStdString(first.description + " (" + first.patterns + ")");
        suffixes << QString::fromStdString(first.defaultExt);
    }
    filters << QString::fromStdString(settings.filterDescription + " (" + settings.filterPattern +
                                      ")");
    suffixes << QString::fromStdString(settings.defaultExt);
    for (const FileFilter& more : settings.moreFilters) {
        filters << QString::fromStdString(more.description + " (" + more.patterns + ")");
        suffixes << QString::fromStdString(more.defaultExt);
    }
    dialog.setNameFilters(filters);
    // The main filter is added unconditionally, so the list has a first element.
    dialog.setDefaultSuffix(suffixes.first());
    // A name typed without extension gets the one of the file type chosen.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, filters, suffixes](const QString& filter) {
                         // The signal carries the filter's text, so its position is looked up
                         // again; a text not in the list leaves the suffix unchanged.
                         const qsizetype chosen = filters.indexOf(filter);
                         if (chosen >= 0) dialog.setDefaultSuffix(suffixes[chosen]);
                     });
    AddPlaces(dialog, settings.places);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !settings.overwritePrompt);
    dialog.setSizeGripEnabled(settings.resizable);
    if (!initialName.isEmpty()) dialog.selectFile(initialName);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    // Guards first(), which must not be called on an empty list.
    if (files.isEmpty()) return std::nullopt;
    return files.first();
}

// The message box's icon says what kind of message it is: a screen reader says it by name.
void NameIcon(QMessageBox& box) {
    // A box without one of the three icons tested is named as information.
    const QString name = box.icon() == QMessageBox::Critical
                             ? QCoreApplication::translate("quillet::Dialogs", "Fout")
                         : box.icon() == QMessageBox::Warning
                             ? QCoreApplication::translate("quillet::Dialogs", "Waarschuwing")
                         : box.icon() == QMessageBox::Question
                             ? QCoreApplication::translate("quillet::Dialogs", "Vraag")
                             : QCoreApplication::translate("quillet::Dialogs", "Informatie");
    // The icon is found as a label with a pixmap. The label with the message has none and is
    // skipped, so its own text is still what gets read out.
    for (QLabel* label : box.findChildren<QLabel*>()) {
        if (!label->pixmap().isNull()) label->setAccessibleName(name);
    }
}

}  // namespace

// Gives the chosen path, or nullopt when the user cancels, just as RunSaveDialog does.
std::optional<QString> QtDialogs::RunOpenDialog(const FileDialogSettings& settings,
                                                const QString& initialName) {
    return RunFileDialog(parent_, settings, initialName, QFileDialog::AcceptOpen);
}

std::optional<QString> QtDialogs::RunSaveDialog(const FileDialogSettings& settings,
                                                const QString& initialName) {
    return RunFileDialog(parent_, settings, initialName, QFileDialog::AcceptSave);
}

void QtDialogs::ShowError(const std::string& caption, const std::string& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok, parent_);
    NameIcon(box);
    box.exec();
}

bool QtDialogs::AskYesNo(const std::string& caption, const std::string& text) {
    QMessageBox box(QMessageBox::Question, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No, parent_);
    NameIcon(box);
    // Enter and Esc both answer No, so going ahead takes a deliberate Yes.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

UnsavedAnswer QtDialogs::AskUnsaved(const std::string& caption, const std::string& text) {
    QMessageBox box(QMessageBox::Question, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::NoButton, parent_);
    // The box owns the added buttons; the pointers are kept only to compare with the clicked one,
    // and stay valid as long as the box does.
    QPushButton* save = box.addButton(QCoreApplication::translate("quillet::Dialogs", "Opslaan..."),
                                      QMessageBox::AcceptRole);
    QPushButton* discard =
        box.addButton(QCoreApplication::translate("quillet::Dialogs", "Niet opslaan"),
                      QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(
        QCoreApplication::translate("quillet::Dialogs", "Annuleren"), QMessageBox::RejectRole);
    // Neither Enter nor Esc can discard changes by accident: both lead to Cancel.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    NameIcon(box);
    box.exec();
    // With custom buttons the return value of exec() does not name the answer, so the clicked
    // button is compared. Anything but Save or Discard counts as Cancel, which loses nothing.
    if (box.clickedButton() == save) return UnsavedAnswer::Save;
    if (box.clickedButton() == discard) return UnsavedAnswer::Discard;
    return UnsavedAnswer::Cancel;
}

// Adds ext, given without its dot, to a name that has no extension: "/a.b/list" with "xml" becomes
// "/a.b/list.xml", while "list.txt" stays as it is. An empty name or ext changes nothing.
QString WithDefaultExt(const QString& fileName, const QString& ext) {
    if (ext.isEmpty() || fileName.isEmpty()) return fileName;
    // Only the part after the last slash counts, so a dot in a folder name is no extension.
    // Without a slash lastIndexOf gives -1, and the whole name is taken from 0.
    const QStringView base = QStringView(fileName).mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
    // A path ending in a slash names no file. Any dot in the name will do, so ".list" and "list."
    // stay unchanged too.
    if (base.isEmpty() || base.contains(QLatin1Char('.'))) return fileName;
    return fileName + QLatin1Char('.') + ext;
}

std::optional<SignInAnswer> QtDialogs::AskCredentials(const SignInRequest& request) {
    SignInDialog dialog(request, parent_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The answer is taken from the dialog while it still exists; it is destroyed on return.
    return dialog.Answer();
}

std::optional<QString> QtDialogs::AskText(const std::string& title, const std::string& label,
                                          const QString& initial) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent_, QString::fromStdString(title), QString::fromStdString(label),
                              QLineEdit::Normal, initial, &ok);
    // The flag tells a cancelled dialog from an accepted empty text, since getText gives an empty
    // string for both.
    if (!ok) return std::nullopt;
    return text;
}

}  // namespace quillet
