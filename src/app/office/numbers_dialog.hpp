// SPDX-License-Identifier: GPL-3.0-or-later
// "Nummers...": the number profile of the window, chosen by the country's name, the form and the
// outside line, with a preview of what three sample numbers become. Kept with the settings.
#pragma once

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class TForm1;

namespace quillet {

struct NumberProfile;

class NumbersDialog : public QDialog {
    Q_OBJECT
public:
    explicit NumbersDialog(TForm1& form);

    QComboBox* Country = nullptr;  // first "(geen)", then the countries by name; data: the code
    QComboBox* Form = nullptr;     // data: "national", "international"
    QLineEdit* OutsideLine = nullptr;
    QLabel* Preview = nullptr;
    QDialogButtonBox* Buttons = nullptr;

    // The samples the preview shows, as an address book writes them.
    static constexpr const char* kSamples[] = {"+31 20 555 0101", "+49 30 1234567", "201"};

    // The profile the controls show now.
    NumberProfile Chosen() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FillCountries();
    void ShowStored();
    void UpdatePreview();
    void Save();

    TForm1& form_;
};

}  // namespace quillet
