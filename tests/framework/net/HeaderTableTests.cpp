/*
 * Checks the header table that carries a call's settings as text entries, along with the response,
 * message and network options built around it. Typed setters write strings under fixed names and
 * typed getters parse them back, falling back to a default when an entry is absent or unreadable.
 * The tests therefore often write through one form and read through the other. Parsing from query,
 * form and compact text, copying, and the masked log forms are covered too.
 */
#include <gtest/gtest.h>

#include "framework/core/NetHelper.h"
#include "framework/io/BinaryStream.h"
#include "framework/net/HeaderTable.h"
#include "framework/net/NetOptions.h"
#include "framework/net/RequestMessage.h"
#include "framework/serialization/CustomTable.h"

namespace Quorvel {
namespace {

TEST(HeaderTable, FreshTableReadsItsDefaults) {
    const HeaderTable table;
    EXPECT_EQ(table.StatusCode(), 200);
    EXPECT_EQ(table.Version(), 0);
    EXPECT_EQ(table.RequestId(), 0);
    EXPECT_EQ(table.ConnectionLeaseTimeout(), -1);
    EXPECT_EQ(table.TimeoutSeconds(), NetHelper::DefaultTimeout());
    EXPECT_TRUE(table.AutoCompression());
    EXPECT_TRUE(table.AutoDecompression());
    EXPECT_TRUE(table.HasResult());
}

TEST(HeaderTable, TimeoutIsWrittenOnlyWhenItSaysSomething) {
    HeaderTable table;
    // Zero, a negative number and the default itself leave no entry, so the getter goes on
    // answering with the default. Only 25 is stored, and it is found under a name in other letter
    // case.
    table.SetTimeoutSeconds(0);
    table.SetTimeoutSeconds(-3);
    table.SetTimeoutSeconds(NetHelper::DefaultTimeout());
    EXPECT_FALSE(table.Contains("X-TO"));
    table.SetTimeoutSeconds(25);
    EXPECT_EQ(table.Get("x-to"), "25");
    table.Clear();
    EXPECT_EQ(table.Count(), 0);
}

TEST(HeaderTable, ExternalModeTurnsCompressionOff) {
    HeaderTable table;
    table.SetExternalMode(true);
    EXPECT_FALSE(table.AutoCompression());
    // Compression was never set by hand here, so leaving external mode brings its default back.
    table.SetExternalMode(false);
    EXPECT_TRUE(table.AutoCompression());
}

TEST(HeaderTable, BooleansAndBearerTokens) {
    HeaderTable table;
    table.SetKeepAlive(true);
    EXPECT_EQ(table.Get("Keep-Alive"), "True");
    EXPECT_TRUE(table.KeepAlive());
    // "True" is the written form, but "1" reads as true as well. Other text such as "yes" reads as
    // false and does not throw.
    table.Set("Keep-Alive", "1");
    EXPECT_TRUE(table.KeepAlive());
    table.Set("Keep-Alive", "yes");
    EXPECT_FALSE(table.KeepAlive());

    table.SetAuthorization("abc");
    EXPECT_EQ(table.Get("Authorization"), "Bearer abc");
    // The scheme is matched in any letter case and the blanks around the token are dropped.
    table.Set("Authorization", "bearer  abc ");
    EXPECT_EQ(table.Authorization(), "abc");

    HeaderTable onlyAuth;
    // Without an Authorization entry the getter falls back to the Auth token.
    onlyAuth.SetAuth("token");
    EXPECT_EQ(onlyAuth.Authorization(), "token");
}

TEST(HeaderTable, ParsesTextForms) {
    // All of ';', '|' and '&' separate entries here, and "d", having no '=', is dropped. A piece
    // with two '=' is dropped as well, which leaves an empty table, whereas empty text gives no
    // table at all.
    const auto parsed = HeaderTable::Parse("a=1;b=2|c=3&d");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->ToString(','), "a:1,b:2,c:3");
    EXPECT_EQ(HeaderTable::Parse("a=b=c")->Count(), 0);
    EXPECT_FALSE(HeaderTable::Parse(""));

    HeaderTable query;
    // A query without '=' is kept whole under the empty name.
    query.InsertQuery("?x");
    EXPECT_EQ(query.Get(""), "x");
    HeaderTable pairs;
    pairs.InsertQuery("?a=1&b=%20");
    EXPECT_EQ(pairs.Get("a"), "1");
    EXPECT_EQ(pairs.Get("b"), " ");

    HeaderTable form;
    // No form at all counts as success. A malformed piece gives false, but the entries read before
    // it stay in the table.
    EXPECT_TRUE(form.InsertForm(nullptr));
    const BinaryStream partial(std::string_view("a=1&b"));
    EXPECT_FALSE(form.InsertForm(&partial));
    EXPECT_EQ(form.Get("a"), "1");

    HeaderTable compact;
    // These two parsers throw on a bad piece instead of returning false. They do not roll back
    // either: a caller that catches the exception holds a partly filled table.
    EXPECT_THROW(compact.InsertRange(std::string_view("ID12|V|")), FormatException);
    EXPECT_EQ(compact.Get("ID"), "12");

    HeaderTable pieces;
    EXPECT_THROW(pieces.InsertHeaders("a=%41&b"), FormatException);
    EXPECT_EQ(pieces.Get("a"), "A");
}

TEST(HeaderTable, ReadsDatesInTheTablesFormAndAsHttpSendsThem) {
    const DateTime expected(2024, 3, 5, 10, 20, 30, DateTimeKind::Utc);
    struct Case {
        std::string Text;
        DateTime Date;
    };
    // 5 March 2024 was a Tuesday, so the "Wed" case fails on its weekday alone. Blanks around the
    // text are allowed; a zone other than GMT or a day 32 is not. Unreadable text gives MinValue
    // rather than an exception.
    for (const Case& test : std::vector<Case>{{"Tue, 05 Mar 2024 10:20:30 GMT", expected},
                                              {" Tue, 05 Mar 2024 10:20:30 GMT ", expected},
                                              {"2024-03-05T10:20:30Z", expected},
                                              {"Wed, 05 Mar 2024 10:20:30 GMT", DateTime::MinValue},
                                              {"Tue, 05 Mar 2024 10:20:30 CET", DateTime::MinValue},
                                              {"Tue, 32 Mar 2024 10:20:30 GMT", DateTime::MinValue},
                                              {"soon", DateTime::MinValue}}) {
        HeaderTable table;
        table.Set("Date", test.Text);
        EXPECT_EQ(table.Date(), test.Date) << test.Text;
    }
}

TEST(HeaderTable, FormatsAndCopies) {
    HeaderTable table;
    EXPECT_EQ(table.ToQueryString(), "");
    table.Add("a", "x y");
    EXPECT_EQ(table.ToQueryString('&', true), "a=" + EncoderHelper::UrlEncode("x y"));

    table.Set("Content-Length", "5");
    table.Set("Date", "today");
    table.Set("Server", "peer");
    table.Set("IP", "1.2.3.4");
    // Copying leaves out entries that belong to one particular message, such as its date and
    // length.
    const HeaderTable copy(table);
    EXPECT_FALSE(copy.Contains("Date"));
    EXPECT_FALSE(copy.Contains("Server"));
    EXPECT_FALSE(copy.Contains("Content-Length"));
    HeaderTable lower;
    // The copy's filter compares names by exact letter case while lookup ignores it. The
    // lower-case entry therefore survives the copy and is found under the other spelling.
    lower.Set("content-length", "5");
    EXPECT_TRUE(HeaderTable(lower).Contains("Content-Length"));

    HeaderTable::NameValues collection;
    // The peer's IP is kept in the table but not written out with the other headers.
    table.WriteTo(collection);
    EXPECT_TRUE(std::ranges::none_of(collection, [](const auto& pair) { return pair.first == "IP"; }));
}

TEST(HeaderTable, MasksSecretsInItsLogForms) {
    HeaderTable table;
    table.SetAuthorization("secret-token");
    table.SetAuth("session-token");
    table.SetCryptoKey("key-material");
    table.SetRequestId(7);
    // The last argument turns masking on in both forms. X-ID must still appear, which shows that
    // single values are hidden and not the whole text.
    for (const std::string& text : {table.ToString('|', true), table.ToQueryString('&', true, true)}) {
        EXPECT_EQ(text.find("secret-token"), std::string::npos) << text;
        EXPECT_EQ(text.find("session-token"), std::string::npos) << text;
        EXPECT_EQ(text.find("key-material"), std::string::npos) << text;
        EXPECT_NE(text.find("X-ID"), std::string::npos) << text;
    }
    // Without the flag the token is printed in full, so logging code has to ask for masking.
    EXPECT_NE(table.ToString('|').find("secret-token"), std::string::npos);
}

TEST(CallResponse, EmptyDataIsNoTable) {
    EXPECT_FALSE((CallResponse{Make<HeaderTable>(), ByteArray{}}.GetDataAsTable()));
    EXPECT_FALSE(CallResponse{}.GetDataAsString());

    auto stream = BinaryStream::GetFactory();
    stream->Write(std::string_view("kept"));
    // With false as the last argument the message does not take over the stream: disposing of the
    // message leaves the content readable, and the test gives the stream back itself.
    RequestMessage message(Make<HeaderTable>(), stream, false);
    message.Dispose();
    EXPECT_EQ(stream->ToString(), "kept");
    stream->Dispose();
}

}  // namespace
}  // namespace Quorvel

namespace Quorvel {
namespace {

TEST(NetOptions, AlwaysTrustsTheLocalRanges) {
    NetOptions options;
    // The two local ranges are added after the configured one. A timeout of 500 is cut to the
    // maximum, zero accepts are raised to 1, and the content length, not given here, keeps its
    // default.
    options.FillFrom(*CustomTable::Parse(R"({"securedIPs": ["10."], "timeout": 500, "accepts": 0})"));
    EXPECT_EQ(options.SecuredIPs(), (std::vector<std::string>{"10.", "127.0.", "192.168."}));
    // Entries are prefixes of the address text, so "192.168." covers this one. An empty address
    // matches none.
    EXPECT_TRUE(options.IsSecuredIP("192.168.1.5"));
    EXPECT_FALSE(options.IsSecuredIP("8.8.8.8"));
    EXPECT_FALSE(options.IsSecuredIP(""));
    EXPECT_EQ(options.Timeout(), NetOptions::MaxTimeout);
    EXPECT_EQ(options.Accepts(), 1);
    EXPECT_EQ(options.MaxContentLength(), 256000);
}

}  // namespace
}  // namespace Quorvel
