// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/form_body.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet {
namespace {

// Pins the exact text of the phonebook form post, along with its path and request options.
// XFieldNames fills indexes 1 to 100 with x1 to x100, so that index n belongs to grid row n, and
// leaves index 0 as it is. BuildFormBody joins these names with a grid's rows; the result is
// compared with EmptyBody, with a copy of it that has the expected entries inserted, or with its
// first fields alone. The option tests need only an address.
FieldNameArray XFieldNames() {
    FieldNameArray names;
    for (int n = 1; n <= 100; ++n) names[static_cast<size_t>(n)] = "x" + std::to_string(n);
    return names;
}

// Joins 100 fields with 99 separators; the last one, x100=, has none after it.
std::string EmptyBody() {
    std::string body;
    for (int n = 1; n <= 100; ++n) body += "x" + std::to_string(n) + "=" + (n < 100 ? "&" : "");
    return body;
}

TEST(FormBodyTest, EncodeEntryKeepsOnlyLettersAndDigits) {
    // A space becomes + and other bytes outside A-Z, a-z and 0-9 become % with two capital hex
    // digits, even the dash, dot and underscore. The text with a NUL in it needs its length of 3,
    // or it would end after the a.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"n=Jan Jansen;p=201", "n%3DJan+Jansen%3Bp%3D201"},
        {"+31 20", "%2B31+20"},
        {"-._*~!'()", "%2D%2E%5F%2A%7E%21%27%28%29"},
        {"&=%+/?#@", "%26%3D%25%2B%2F%3F%23%40"},
        {"AZaz09", "AZaz09"},
        {std::string("\x80\xe9\xff\x01", 4), "%80%E9%FF%01"},
        {std::string("a\0b", 3), "a%00b"},
        {"", ""},
    };
    for (const auto& [text, encoded] : cases) EXPECT_EQ(EncodeEntry(text), encoded) << encoded;
}

TEST(FormBodyTest, EmptyGridPostsHundredEmptyFields) {
    PhonebookGrid grid;
    grid.InitLayout();  // entry numbers in column 0 are not posted
    EXPECT_EQ(BuildFormBody(grid, XFieldNames()), EmptyBody());
}

TEST(FormBodyTest, RowsBecomeEncodedEntriesUnderTheirFieldNames) {
    PhonebookGrid grid;
    grid.InitLayout();
    grid.SetCell(1, 1, "Jan Jansen");
    grid.SetCell(2, 1, "201");
    grid.SetCell(1, 2, "Receptie");
    grid.SetCell(2, 2, "+31 20");
    grid.SetCell(2, 3, "555");  // a number without a name is sent as an empty entry
    grid.SetCell(1, 4, " ");    // a name of blanks is a name
    grid.SetCell(1, 5, "Caf\xe9");
    grid.SetCell(1, 100, "Laatste");
    grid.SetCell(2, 100, "100");
    const std::string body = BuildFormBody(grid, XFieldNames());

    std::string expected = EmptyBody();
    // Finds the field as &x2=, steps over the & with the + 1 and inserts right behind the =. The
    // result of find is not checked, so the field must be in the body.
    const auto put = [&](const std::string& field, const std::string& entry) {
        const std::string at = field + "=";
        expected.insert(expected.find("&" + at) + 1 + at.size(), entry);
    };
    // Position 3 is just behind x1= at the start of the body; x1 has no & ahead of it for put to
    // find.
    expected.insert(3, "n%3DJan+Jansen%3Bp%3D201");
    put("x2", "n%3DReceptie%3Bp%3D%2B31+20");
    put("x4", "n%3D+%3Bp%3D");
    put("x5", "n%3DCaf%E9%3Bp%3D");
    put("x100", "n%3DLaatste%3Bp%3D100");
    EXPECT_EQ(body, expected);
    EXPECT_EQ(body.rfind("x1=n%3DJan+Jansen%3Bp%3D201&", 0), 0u);
    EXPECT_NE(body.find("&x3=&x4="), std::string::npos);
    // 27 is the length of the expected tail, so this also shows that no separator follows the last
    // field.
    EXPECT_EQ(body.substr(body.size() - 27), "&x100=n%3DLaatste%3Bp%3D100");
}

TEST(FormBodyTest, FieldNamesGoInUnencoded) {
    PhonebookGrid grid;
    FieldNameArray names = XFieldNames();
    names[1] = "a b&c";
    names[2] = "";
    // An empty name still keeps its = and its place in the order, and the & inside the first name
    // is not escaped.
    const std::string body = BuildFormBody(grid, names);
    EXPECT_EQ(body.rfind("a b&c=&=&x3=&", 0), 0u);
}

TEST(FormBodyTest, FormPathAndOptionsFollowTheAddressAsTyped) {
    EXPECT_EQ(FormPath(true), "/pdir.csc");
    EXPECT_EQ(FormPath(false), "/pdir.spa");
    const std::string tail =
        "/pdir.htm\r\nAccept=text/html, application/xhtml+xml, */*\r\n"
        "Accept-Language=nl-NL,nl;q=0.5\r\nUser-Agent=Mozilla/5.0 (Windows) like Gecko\r\n"
        "UA-CPU=AMD64\r\n";
    EXPECT_EQ(FormPostOptions("10.0.2.173").LogText(), "Referer=http://10.0.2.173" + tail);
    EXPECT_EQ(FormPostOptions("http://10.0.2.173:8080").LogText(),
              "Referer=http://http://10.0.2.173:8080" + tail);
}

// The address is the referrer's value: neither the list's line marker nor a line break in it
// adds an option (a file to write the answer to, a user, a time-out).
TEST(FormBodyTest, AnAddressCannotAddARequestOption) {
    for (const std::string& address : {std::string("10.0.0.5/x<cr>TOFILE=/tmp/x.sh<cr>Z="),
                                       std::string("10.0.0.5/x\rTOFILE=/tmp/x.sh\nZ="),
                                       std::string("10.0.0.5/x\r\nTOFILE=/tmp/x.sh\r\nZ=")}) {
        const RequestOptions options = FormPostOptions(address);
        EXPECT_EQ(options.Value("TOFILE"), "") << address;
        EXPECT_EQ(options.Value("Z"), "") << address;
        // Five is the count for a plain address too: Referer, Accept, Accept-Language, User-Agent
        // and UA-CPU.
        EXPECT_EQ(options.Lines().size(), 5u) << address;
        EXPECT_TRUE(options.Value("Referer").starts_with("http://10.0.0.5/x")) << address;
    }
}

}  // namespace
}  // namespace quillet
