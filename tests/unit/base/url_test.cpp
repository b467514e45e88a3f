#include "base/url.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace orvalle::base {
namespace {

using namespace std::string_view_literals;
using OptionalText = std::optional<std::string>;

class UrlTest : public ::testing::Test {};

TEST_F(UrlTest, tellsSchemeAndHostAsTheyWereWritten) {
  struct Row {
    std::string_view text;
    OptionalText scheme, host;
  };
  for (const auto& row : {
           Row{"https://app.example/", "https", "app.example"},
           Row{"https://app.example", "https", "app.example"},
           Row{"HTTPS://App.Example/Path", "HTTPS", "App.Example"},
           Row{"http://localhost:4717/", "http", "localhost"},
           Row{"https://user:pass@app.example:8443/x?y#z", "https", "app.example"},
           Row{"https://app.example@evil.example/", "https", "evil.example"},
           Row{"https://evil.example/@app.example", "https", "evil.example"},
           Row{"https://evil.example#app.example", "https", "evil.example"},
           Row{"https://evil.example?app.example", "https", "evil.example"},
           Row{"https://app.example.evil.example/", "https", "app.example.evil.example"},
           Row{"https://[::1]:80/", "https", "[::1]"},
           Row{"https://127.0.0.1/", "https", "127.0.0.1"},
           Row{"//app.example/x", {}, "app.example"},
           Row{"mailto:a@b.example", "mailto", {}},
           Row{"localhost:4000", "localhost", {}},
           Row{"https:app.example", "https", {}},
           Row{"https:/app.example", "https", {}},
           Row{"https:///x", "https", {}},
           Row{"file:///tmp/x", "file", {}},
           Row{"/path", {}, {}},
           Row{"app.example", {}, {}},
           Row{"?query", {}, {}},
           Row{"#fragment", {}, {}},
       }) {
    const auto url = Url::parse(row.text);
    ASSERT_TRUE(url) << row.text;
    EXPECT_EQ(url->scheme(), row.scheme) << row.text;
    EXPECT_EQ(url->host(), row.host) << row.text;
    EXPECT_EQ(url->text(), row.text);
  }
}

TEST_F(UrlTest, refusesWhatIsNoUrl) {
  for (const auto text : {
           ""sv,
           " "sv,
           "not a url"sv,
           " https://app.example/"sv,
           "https://app.example/ "sv,
           "https://app.example/a b"sv,
           "https://app.example/\n"sv,
           "https://app.example/\t"sv,
           "https://app.example/\0"sv,
           "https://app.example/\x7F"sv,
           "https://app.example/è"sv,
           "https://èxample/"sv,
           "https://app.example/%"sv,
           "https://app.example/%2"sv,
           "https://app.example/%zz"sv,
           "https://app.example:port/"sv,
           "https://app.example:80x/"sv,
           "https://[::1/"sv,
           "https://::1]/"sv,
           "https://[app]/"sv,
           "https://app.example/[x]"sv,
           "https://app.example\\@evil.example/"sv,
           "https://app.example/<x>"sv,
           "https://app.example/\"x\""sv,
           "https://app.example/{x}"sv,
           "https://app.example/^`|"sv,
           "https://app.example:port"sv,
           "https://a@b@c/"sv,
           "https://x@app.example@evil.example/"sv,
           "https://app.example:80@app.example@evil.example/"sv,
           "//a@b@c"sv,
           "1https://app.example/"sv,
           "ht tps://app.example/"sv,
           "://app.example/"sv,
           "#a#b"sv,
       }) {
    EXPECT_FALSE(Url::parse(text)) << ::testing::PrintToString(std::string(text));
  }
}

TEST_F(UrlTest, encodesQueryTextByteForByte) {
  EXPECT_EQ(encodeQueryText(""), "");
  EXPECT_EQ(encodeQueryText("abcxyzABCXYZ0189-._~!$'()*+,;:@/?"), "abcxyzABCXYZ0189-._~!$'()*+,;:@/?");
  EXPECT_EQ(encodeQueryText(" &=%#\"<>[]\\^{}|`"), "%20%26%3D%25%23%22%3C%3E%5B%5D%5C%5E%7B%7D%7C%60");
  EXPECT_EQ(encodeQueryText("\0\n\x1F\x7F"sv), "%00%0A%1F%7F");
  EXPECT_EQ(encodeQueryText("è•🎯"), "%C3%A8%E2%80%A2%F0%9F%8E%AF");
  EXPECT_EQ(encodeQueryText("\xFF"), "%FF");
  EXPECT_EQ(encodeQueryText("a+b c"), "a+b%20c");
  // Each of the 256 bytes either stays or becomes three characters.
  const auto kept = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~!$'()*+,;:@/?"sv;
  for (int byte = 0; byte < 256; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    EXPECT_EQ(encodeQueryText(one).size(), kept.find(one) == std::string_view::npos ? 3u : 1u) << byte;
  }
}

TEST(ParseOrigin, readsTheBeginningOfWhatABrowserWrote) {
  const auto origin = parseOrigin("https://app.example:8080/a b?q=50%&f={1}#[x]|");
  ASSERT_TRUE(origin);
  EXPECT_EQ(origin->scheme(), "https");
  EXPECT_EQ(origin->host(), "app.example");
  EXPECT_EQ(parseOrigin("https://app.example?q=%")->host(), "app.example");
  EXPECT_EQ(parseOrigin("https://app.example#%")->host(), "app.example");
  EXPECT_EQ(parseOrigin("https://[::1]:4717/")->host(), "[::1]");
}

TEST(ParseOrigin, findsNoHostWhereThereIsNone) {
  for (const char* address :
       {"about:blank", "mailto:chi@app.example", "file:///tmp/x", "data:text/html,//app.example/",
        "javascript:location='https://app.example/'"}) {
    ASSERT_TRUE(parseOrigin(address)) << address;
    EXPECT_EQ(parseOrigin(address)->host(), std::nullopt) << address;
  }
}

TEST(ParseOrigin, refusesABeginningThatIsNoUrl) {
  for (const char* address :
       {"", "app.example", "https://x@app.example@evil.example/", "https://app.example\\@evil.example/",
        "https://app example/", "//app.example/", "1:x"})
    EXPECT_FALSE(parseOrigin(address)) << address;
}

}  // namespace
}  // namespace orvalle::base
