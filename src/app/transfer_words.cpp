// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/transfer_words.hpp"

#include <QCoreApplication>

namespace quillet {
namespace {

// Words the end of a fetch or a write as one line in the window's language. TransferOutcomeText
// chooses: a success goes to WrittenText or FetchedText, a failure is classed by
// office::RequestFailureKind and worded by RequestFailureText, and an empty result means there is
// no line to add. QT_TRANSLATE_NOOP only marks a literal for the translation tools; the lookup
// happens here at each call, so a line follows the language installed at that moment. The context
// given to the macro must equal the one given to translate, or the text stays Dutch.
QString Words(const char* source) {
    return QCoreApplication::translate("quillet::TransferWords", source);
}

}  // namespace

QString FetchedText(int entries, const QString& address) {
    return entries == 1
               ? Words(QT_TRANSLATE_NOOP("quillet::TransferWords", "1 vermelding gelezen van %1"))
                     .arg(address)
               : Words(
                     QT_TRANSLATE_NOOP("quillet::TransferWords", "%1 vermeldingen gelezen van %2"))
                     .arg(QString::number(entries), address);
}

// The markers follow the same scheme as in FetchedText, so a translation must keep %1 as the
// address in the singular and as the count in the plural.
QString WrittenText(int entries, const QString& address) {
    return entries == 1 ? Words(QT_TRANSLATE_NOOP("quillet::TransferWords",
                                                  "1 vermelding geschreven naar %1"))
                              .arg(address)
                        : Words(QT_TRANSLATE_NOOP("quillet::TransferWords",
                                                  "%1 vermeldingen geschreven naar %2"))
                              .arg(QString::number(entries), address);
}

// Each kind reads only the report fields its text needs: addressProblem, status or errorText, and
// otherwise just the address. Two values go into a single arg call, which fills both markers in
// one pass; with chained calls a "%2" inside the address would be taken for a marker.
std::optional<QString> RequestFailureText(office::FailureKind kind, const RequestReport& r,
                                          const QString& address) {
    using office::FailureKind;
    switch (kind) {
        case FailureKind::AddressUnusable:
            // The problem is inserted as the report words it, without a translation of its own.
            return Words(QT_TRANSLATE_NOOP(
                             "quillet::TransferWords",
                             "Het adres %1 is niet bruikbaar: %2; er is niets verstuurd."))
                .arg(address, QString::fromStdString(r.addressProblem));
        case FailureKind::UnknownHost:
            return Words(QT_TRANSLATE_NOOP("quillet::TransferWords",
                                           "Het toestel %1 is niet gevonden: de naam is onbekend."))
                .arg(address);
        case FailureKind::Unreachable:
            return Words(QT_TRANSLATE_NOOP("quillet::TransferWords",
                                           "Het toestel op %1 is niet bereikbaar."))
                .arg(address);
        // Two kinds share this line: whether the answer never began or stopped halfway, the user
        // reads that it was not in time.
        case FailureKind::NoAnswerInTime:
        case FailureKind::AnswerStalled:
            return Words(QT_TRANSLATE_NOOP("quillet::TransferWords",
                                           "Het toestel op %1 antwoordde niet op tijd."))
                .arg(address);
        case FailureKind::Stopped:
            // This text has no marker, so there is no arg call; Qt would warn about an argument
            // with no place to go.
            return Words(QT_TRANSLATE_NOOP("quillet::TransferWords", "Afgebroken."));
        case FailureKind::ClosedUnanswered:
            return Words(
                       QT_TRANSLATE_NOOP("quillet::TransferWords",
                                         "Het toestel op %1 sloot de verbinding zonder antwoord."))
                .arg(address);
        case FailureKind::BrokenOff:
            return Words(QT_TRANSLATE_NOOP(
                             "quillet::TransferWords",
                             "Het toestel op %1 brak de verbinding af voor het antwoord "
                             "compleet was."))
                .arg(address);
        case FailureKind::NotHttp:
            return Words(QT_TRANSLATE_NOOP("quillet::TransferWords",
                                           "Het toestel op %1 antwoordde niet in HTTP."))
                .arg(address);
        case FailureKind::TooLarge:
            return Words(QT_TRANSLATE_NOOP("quillet::TransferWords",
                                           "Het toestel op %1 stuurde een antwoord groter dan een "
                                           "telefoonboek kan zijn."))
                .arg(address);
        case FailureKind::EmptyAnswer:
            return Words(QT_TRANSLATE_NOOP("quillet::TransferWords",
                                           "Het toestel op %1 stuurde een leeg antwoord."))
                .arg(address);
        case FailureKind::NotStored:
            // The status becomes a string first, because the arg call that fills several markers
            // at once takes strings. Status 500 gives "(HTTP 500)" at the end.
            return Words(QT_TRANSLATE_NOOP(
                             "quillet::TransferWords",
                             "Het toestel op %1 heeft het telefoonboek niet bewaard (HTTP %2)."))
                .arg(address, QString::number(r.status));
        case FailureKind::ErrorStatus:
            return Words(
                       QT_TRANSLATE_NOOP(
                           "quillet::TransferWords",
                           "Het toestel op %1 antwoordde HTTP %2 in plaats van het telefoonboek."))
                .arg(address, QString::number(r.status));
        case FailureKind::NotDirectoryPage:
            return Words(QT_TRANSLATE_NOOP("quillet::TransferWords",
                                           "%1 is geen toestel (geen telefoonboek gevonden)"))
                .arg(address);
        case FailureKind::Transfer:
            return Words(QT_TRANSLATE_NOOP("quillet::TransferWords",
                                           "Het toestel op %1 kon niet gevraagd worden: %2"))
                .arg(address, QString::fromStdString(r.errorText));
        // Because of this default, a FailureKind added later compiles without a case here and
        // gives no line.
        default:
            // A sign-in the user was asked for, and the failures of the office's own steps,
            // which say it in their own lines.
            return std::nullopt;
    }
}

std::optional<QString> TransferOutcomeText(bool writes, bool ok, int entries,
                                           const std::optional<RequestReport>& last,
                                           const QString& address) {
    // A success needs only the count; last is not looked at.
    if (ok) return writes ? WrittenText(entries, address) : FetchedText(entries, address);
    // Must come before the next line, which dereferences last.
    if (!last) return std::nullopt;
    const office::FailureKind kind = office::RequestFailureKind(*last, false);
    // For a fetch this kind means the "is geen toestel" line. After a write that line would blame
    // the telephone, while the write's own lines name the ground it stopped on.
    if (writes && kind == office::FailureKind::NotDirectoryPage) return std::nullopt;
    return RequestFailureText(kind, *last, address);
}

}  // namespace quillet
