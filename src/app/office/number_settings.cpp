// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/office/number_settings.hpp"

#include <QCoreApplication>
#include <QObject>

#include "app/form1.hpp"
#include "app/office/office_settings.hpp"
#include "app/phonebook_model.hpp"
#include "core/cp1252.hpp"
#include "core/directory_numbers.hpp"

namespace quillet {
namespace {

constexpr char kRegionValue[] = "NumberRegion";
constexpr char kFormValue[] = "NumberForm";
constexpr char kOutsideLineValue[] = "NumberOutsideLine";

// The rules made for the form, a child of it, found by name.
class NumberRulesHolder : public QObject {
public:
    explicit NumberRulesHolder(QObject* parent) : QObject(parent) {
        setObjectName(QStringLiteral("NumberRules"));
    }
    NumberProfile profile;
    std::shared_ptr<const NumberRules> rules;
};

QString Words(const char* text) {
    return QCoreApplication::translate("quillet::NumberSettings", text);
}

}  // namespace

NumberProfile StoredNumberProfile(const OfficeSettings& settings) {
    NumberProfile profile;
    profile.region = settings.Value(kRegionValue).toStdString();
    if (const auto form = NumberFormNamed(settings.Value(kFormValue).toStdString())) {
        profile.form = *form;
    }
    const std::string line = settings.Value(kOutsideLineValue).toStdString();
    if (IsOutsideLine(line)) profile.outsideLine = line;
    return profile;
}

void StoreNumberProfile(OfficeSettings& settings, const NumberProfile& profile) {
    settings.SetValue(kRegionValue, QString::fromStdString(profile.region));
    settings.SetValue(kFormValue, QString::fromUtf8(NumberFormName(profile.form)));
    settings.SetValue(kOutsideLineValue, QString::fromStdString(profile.outsideLine));
}

std::shared_ptr<const NumberRules> WindowNumberRules(TForm1& form) {
    const NumberProfile profile = StoredNumberProfile(form.Office());
    auto* holder = form.findChild<NumberRulesHolder*>(QStringLiteral("NumberRules"),
                                                      Qt::FindDirectChildrenOnly);
    if (!holder) holder = new NumberRulesHolder(&form);
    if (holder->profile == profile && (holder->rules || !profile.IsSet())) return holder->rules;
    holder->profile = profile;
    holder->rules.reset();
    if (!profile.IsSet()) return nullptr;
    try {
        holder->rules = std::make_shared<const NumberRules>(profile);
    } catch (const NumberProfileError& e) {
        form.Log(Utf8ToCp1252(Words(QT_TRANSLATE_NOOP("quillet::NumberSettings",
                                                      "Nummerprofiel niet te gebruiken: %1"))
                                  .arg(QString::fromUtf8(e.what()))
                                  .toStdString()));
    }
    return holder->rules;
}

void RewriteGridNumbers(TForm1& form) {
    const std::shared_ptr<const NumberRules> rules = WindowNumberRules(form);
    if (!rules) {
        form.Log(
            Utf8ToCp1252(Words(QT_TRANSLATE_NOOP("quillet::NumberSettings",
                                                 "Geen nummerprofiel: kies eerst een land in Meer, "
                                                 "Nummers..."))
                             .toStdString()));
        return;
    }
    const NumbersReport report = RewriteNumbers(form.GridCells(), *rules);
    form.Log(Utf8ToCp1252(
        Words(QT_TRANSLATE_NOOP("quillet::NumberSettings",
                                "%1 nummer(s) herschreven; %2 met toestelnummer, %3 niet herkend"))
            .arg(report.rewritten)
            .arg(report.extensions)
            .arg(report.unrecognised)
            .toStdString()));
}

}  // namespace quillet
