// SPDX-License-Identifier: GPL-3.0-or-later
// The window's plain line after a transfer: the Dutch texts, and the English ones in the words
// the command line gives each kind of failure.
#include "app/transfer_words.hpp"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>
#include <string>

#include "cli/failure_report.hpp"
#include "gui/english_texts.hpp"
#include "support/request_reports.hpp"

namespace {

using quillet::RequestReport;

using quillet::testing::English;

RequestReport Failed(CURLcode code, long status = 0) {
    return quillet::test::FailedRequest(
        code, "Error: " + std::to_string(code) + " - libcurl's text", "10.0.0.5/pdir.htm", status);
}

RequestReport Answered(long status, long long bodyBytes, bool post = false) {
    return quillet::test::AnsweredRequest(status, bodyBytes, post);
}

struct Case {
    RequestReport report;
    bool writes;
    const char* dutch;  // nullptr: no line
};

std::vector<Case> Cases() {
    RequestReport badPort;
    badPort.url = "10.0.0.5:0/pdir.htm";
    badPort.addressProblem = "port 0 is not from 1 to 65535";
    badPort.error = CURLE_URL_MALFORMAT;
    return {
        {Failed(CURLE_COULDNT_CONNECT), false, "Het toestel op 10.0.0.5 is niet bereikbaar."},
        {Failed(CURLE_ABORTED_BY_CALLBACK), true, "Afgebroken."},
        {Answered(200, 30), false, "10.0.0.5 is geen toestel (geen telefoonboek gevonden)"},
        {Failed(CURLE_OPERATION_TIMEDOUT), false,
         "Het toestel op 10.0.0.5 antwoordde niet op tijd."},
        {Failed(CURLE_OPERATION_TIMEDOUT, 200), false,
         "Het toestel op 10.0.0.5 antwoordde niet op tijd."},
        {Failed(CURLE_COULDNT_RESOLVE_HOST), false,
         "Het toestel 10.0.0.5 is niet gevonden: de naam is onbekend."},
        {Failed(CURLE_GOT_NOTHING), false,
         "Het toestel op 10.0.0.5 sloot de verbinding zonder antwoord."},
        {Failed(CURLE_RECV_ERROR), false,
         "Het toestel op 10.0.0.5 brak de verbinding af voor het antwoord compleet was."},
        {Failed(CURLE_UNSUPPORTED_PROTOCOL), false,
         "Het toestel op 10.0.0.5 antwoordde niet in HTTP."},
        {Failed(CURLE_FILESIZE_EXCEEDED), false,
         "Het toestel op 10.0.0.5 stuurde een antwoord groter dan een telefoonboek kan zijn."},
        {Failed(CURLE_SSL_CONNECT_ERROR), false,
         "Het toestel op 10.0.0.5 kon niet gevraagd worden: Error: 35 - libcurl's text"},
        {badPort, false,
         "Het adres 10.0.0.5 is niet bruikbaar: port 0 is not from 1 to 65535; er is niets "
         "verstuurd."},
        {Answered(200, 0, true), true, "Het toestel op 10.0.0.5 stuurde een leeg antwoord."},
        {Answered(500, 30, true), true,
         "Het toestel op 10.0.0.5 heeft het telefoonboek niet bewaard (HTTP 500)."},
        {Answered(404, 30), false,
         "Het toestel op 10.0.0.5 antwoordde HTTP 404 in plaats van het telefoonboek."},
        // A sign-in says it in its own lines; a write that stopped after a good read (a question
        // answered Nee, a page without field names) names its reason before "Not saved!".
        {Answered(401, 20), false, nullptr},
        {Answered(200, 30), true, nullptr},
    };
}

QString Line(const Case& c) {
    const auto text =
        quillet::TransferOutcomeText(c.writes, false, 0, c.report, QStringLiteral("10.0.0.5"));
    return text.value_or(QString());
}

TEST(TransferWords, FailuresInDutch) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.report.error);
        EXPECT_EQ(Line(c), c.dutch ? QString::fromUtf8(c.dutch) : QString());
    }
}

// English says what the command line says: its message with a capital, and the Dutch line's
// full stop where it has one.
TEST(TransferWords, FailuresInEnglishAreTheCommandLinesWords) {
    const English english;
    ASSERT_TRUE(english.Loaded());
    for (const Case& c : Cases()) {
        if (!c.dutch) continue;
        SCOPED_TRACE(c.dutch);
        const auto cli = quillet::cli::RequestFailure(c.report, "10.0.0.5", false);
        std::string words = cli.Message();
        words[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0])));
        if (std::string(c.dutch).ends_with('.')) words += '.';
        if (cli.kind == quillet::office::FailureKind::Stopped) {
            // Esc stops the window's own request: no telephone to name.
            EXPECT_EQ(Line(c), QStringLiteral("The request was stopped."));
            EXPECT_TRUE(words.ends_with("the request was stopped."));
            continue;
        }
        EXPECT_EQ(Line(c).toStdString(), words);
    }
}

TEST(TransferWords, WhatATransferThatWorkedDidInBothLanguages) {
    const QString address = QStringLiteral("10.0.0.5");
    const struct {
        bool writes;
        int entries;
        const char* dutch;
        const char* english;
    } cases[] = {
        {false, 13, "13 vermeldingen gelezen van 10.0.0.5", "13 entries read from 10.0.0.5"},
        {false, 1, "1 vermelding gelezen van 10.0.0.5", "1 entry read from 10.0.0.5"},
        {false, 0, "0 vermeldingen gelezen van 10.0.0.5", "0 entries read from 10.0.0.5"},
        {true, 100, "100 vermeldingen geschreven naar 10.0.0.5", "100 entries written to 10.0.0.5"},
        {true, 1, "1 vermelding geschreven naar 10.0.0.5", "1 entry written to 10.0.0.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quillet::TransferOutcomeText(c.writes, true, c.entries, std::nullopt, address),
                  QString::fromUtf8(c.dutch));
        const English english;
        EXPECT_EQ(quillet::TransferOutcomeText(c.writes, true, c.entries, std::nullopt, address),
                  QString::fromUtf8(c.english));
    }
    // A transfer that asked nothing (an empty address box) adds no line.
    EXPECT_FALSE(quillet::TransferOutcomeText(false, false, 0, std::nullopt, address));
}

}  // namespace
