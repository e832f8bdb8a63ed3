// SPDX-License-Identifier: GPL-3.0-or-later
// The plain line the window logs after the phone link's own lines of a fetch or a write: what
// happened, in the window's language, in the words the command line gives each kind of failure.
#pragma once

#include <QString>
#include <optional>

#include "office/failure_kind.hpp"
#include "phonelink/http_request.hpp"

namespace quillet {

// "13 vermeldingen gelezen van 10.0.0.5"; address as shown (password masked).
QString FetchedText(int entries, const QString& address);
// "13 vermeldingen geschreven naar 10.0.0.5".
QString WrittenText(int entries, const QString& address);
// The line for a request that failed this way: "Het toestel op 10.0.0.5 is niet bereikbaar.",
// "Afgebroken.", "10.0.0.5 is geen toestel (geen telefoonboek gevonden)", ...; nothing for the
// kinds whose own lines already say it in plain words (a sign-in the user was asked for).
std::optional<QString> RequestFailureText(office::FailureKind kind, const RequestReport& request,
                                          const QString& address);

// The line after a transfer that ended so: ok, the grid's entries in use; failed, the last
// request made (none: nothing was asked, and the lines before say why). A write that failed after
// a request that succeeded stopped on its own grounds, which its lines name.
std::optional<QString> TransferOutcomeText(bool writes, bool ok, int entries,
                                           const std::optional<RequestReport>& last,
                                           const QString& address);

}  // namespace quillet
