#include "link/config.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/memory/memory_stores.h"

namespace orvalle::link {
namespace {

class ConfigTest : public ::testing::Test {
 protected:
  std::optional<std::string> socketFor(const std::string& url, const std::string& key = "K") {
    config.setUrl(url);
    config.setAnonKey(key);
    return config.socketURL();
  }

  platform::memory::MemoryDefaults defaults;
  Config config{defaults};
};

TEST_F(ConfigTest, readsAsEmptyWhenNothingIsStored) {
  EXPECT_EQ(config.url(), "");
  EXPECT_EQ(config.anonKey(), "");
  EXPECT_EQ(config.channelKey(), "");
  EXPECT_FALSE(config.isReady());
}

TEST_F(ConfigTest, keepsEachValueUnderItsOwnKeyExactlyAsGiven) {
  config.setUrl(" https://x.example/ ");
  config.setAnonKey("eyJ\n");
  config.setChannelKey("ABC def");
  EXPECT_EQ(defaults.text("supabaseUrl"), " https://x.example/ ");
  EXPECT_EQ(defaults.text("anonKey"), "eyJ\n");
  EXPECT_EQ(defaults.text("channelKey"), "ABC def");
  EXPECT_EQ(config.url(), " https://x.example/ ");
  EXPECT_EQ(config.anonKey(), "eyJ\n");
  EXPECT_EQ(config.channelKey(), "ABC def");
}

TEST_F(ConfigTest, asksTheSettingsAtEachRead) {
  config.setUrl("one");
  defaults.set("supabaseUrl", "two");
  EXPECT_EQ(config.url(), "two");
  defaults.set("anonKey", "k");
  EXPECT_EQ(config.anonKey(), "k");
  defaults.set("channelKey", "c");
  EXPECT_EQ(config.channelKey(), "c");
  EXPECT_TRUE(config.isReady());
}

TEST_F(ConfigTest, takesValuesThatAreNotTextAsAbsent) {
  defaults.set("supabaseUrl", true);
  defaults.set("anonKey", std::int64_t{5});
  defaults.set("channelKey", 1.5);
  EXPECT_EQ(config.url(), "");
  EXPECT_EQ(config.anonKey(), "");
  EXPECT_EQ(config.channelKey(), "");
  EXPECT_FALSE(config.isReady());
}

TEST_F(ConfigTest, isReadyExactlyWhenAllThreeAreThere) {
  for (int present = 0; present < 8; ++present) {
    config.setUrl(present & 1 ? " " : "");
    config.setAnonKey(present & 2 ? "x" : "");
    config.setChannelKey(present & 4 ? "y" : "");
    EXPECT_EQ(config.isReady(), present == 7) << present;
  }
}

TEST_F(ConfigTest, isNotReadyAsSoonAsOneValueIsEmptied) {
  config.setUrl("u");
  config.setAnonKey("a");
  config.setChannelKey("c");
  EXPECT_TRUE(config.isReady());
  config.setAnonKey("");
  EXPECT_FALSE(config.isReady());
}

TEST_F(ConfigTest, derivesTheSocketAddress) {
  const std::string tail = "/realtime/v1/websocket?apikey=K&vsn=1.0.0";
  struct Row {
    std::string url;
    std::string socket;
  };
  for (const auto& row : {
           Row{"https://h.example", "wss://h.example" + tail},
           Row{"https://h.example/", "wss://h.example" + tail},
           Row{"https://h.example/sub/path/", "wss://h.example" + tail},
           Row{"https://h.example/?a=b&c", "wss://h.example" + tail},
           Row{"http://h.example", "ws://h.example" + tail},
           Row{"http://h.example:4000", "ws://h.example:4000" + tail},
           Row{"https://h.example:4000/x", "wss://h.example:4000" + tail},
           Row{"ftp://h.example", "wss://h.example" + tail},
           Row{"ws://h.example", "wss://h.example" + tail},
           // Only the very word "http" counts.
           Row{"HTTP://h.example", "wss://h.example" + tail},
           Row{"Http://h.example", "wss://h.example" + tail},
           Row{"https://H.Example", "wss://H.Example" + tail},
           Row{"https://user:pass@h.example", "wss://user:pass@h.example" + tail},
           Row{"https://h.example#part", "wss://h.example" + tail + "#part"},
           Row{"https://h.example/p?q=1#part", "wss://h.example" + tail + "#part"},
           Row{"http://u@h.example:81/p?q#f", "ws://u@h.example:81" + tail + "#f"},
           Row{"https://[::1]:80", "wss://[::1]:80" + tail},
           Row{"//h.example", "wss://h.example" + tail},
           Row{"", "wss:" + tail},
           Row{"h.example", "wss:" + tail},
           Row{"/just/a/path", "wss:" + tail},
           Row{"localhost:4000", "wss:" + tail},
       }) {
    EXPECT_EQ(socketFor(row.url), row.socket) << row.url;
  }
}

TEST_F(ConfigTest, hasNoSocketAddressWhenTheStoredOneDoesNotParse) {
  for (const std::string url :
       {" ", "https://h.example/ ", "https://h example", "https://h.example:port", "https://[::1",
        "https://h.example/%zz", "https://hè.example", "https://h.example\n"}) {
    EXPECT_EQ(socketFor(url), std::nullopt) << url;
  }
}

TEST_F(ConfigTest, encodesTheKeyForTheQuery) {
  const std::string head = "wss://h.example/realtime/v1/websocket?apikey=";
  EXPECT_EQ(socketFor("https://h.example", "eyJ.a-b_c~"), head + "eyJ.a-b_c~&vsn=1.0.0");
  EXPECT_EQ(socketFor("https://h.example", "a b&c=d%#\"è"), head + "a%20b%26c%3Dd%25%23%22%C3%A8&vsn=1.0.0");
  EXPECT_EQ(socketFor("https://h.example", "a+b/c?d"), head + "a+b/c?d&vsn=1.0.0");
  EXPECT_EQ(socketFor("https://h.example", ""), head + "&vsn=1.0.0");
}

TEST_F(ConfigTest, derivesAnAddressFromNothingToo) {
  EXPECT_EQ(config.socketURL(), "wss:/realtime/v1/websocket?apikey=&vsn=1.0.0");
}

}  // namespace
}  // namespace orvalle::link
