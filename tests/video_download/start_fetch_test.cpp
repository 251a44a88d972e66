// The remote-config fetch at start and the script's network switch, against the real web
// client.

#include "engine/run/net_script_command.h"
#include "engine/run/script.h"
#include "platform/desktop/curl_web.h"
#include "platform/desktop/json_remote_config.h"
#include "platform/desktop/remote_config_fetch.h"
#include "platform/platform.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/test_world.h"
#include "tests/web/loopback_server.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Each Fetch() uses a fresh RemoteConfigFetch, so what carries over from one fetch to the next
// within a test is the cache file in `data`.
class StartFetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.http.Get("/config.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"ad_itration": 5})", "application/json");
    });
    // Answers with status 200, so the content itself has to give it away as no config.
    server.http.Get("/broken.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html>not json</html>", "text/html");
    });
    // A valid document, far past the cap, sent with no length.
    server.http.Get("/huge.json", [](const httplib::Request&, httplib::Response& res) {
      // Chunked sending carries no Content-Length, so the size shows only as the bytes arrive. The
      // offsets run 0, 9, 100009 and so on up to 3000009, where the closing two bytes make it
      // valid JSON of 3000011 bytes.
      res.set_chunked_content_provider("application/json", [](size_t offset, httplib::DataSink& s) {
        if (offset == 0) return s.write("{\"pad\": \"", 9);
        if (offset > 3'000'000) return s.write("\"}", 2) && (s.done(), true);
        return s.write(std::string(100'000, 'x').data(), 100'000);
      });
    });
    server.Start();
  }

  // Runs one fetch to its end and returns nothing: callers judge the outcome by reading the cache.
  // The client is polled before the fetch, so a finished transfer can be picked up in the same
  // pass.
  void Fetch(const std::string& url, size_t maxBytes = JsonRemoteConfig::DEFAULT_MAX_BYTES) {
    RemoteConfigFetch fetch;
    fetch.Start(web, url, data.path.string(), maxBytes);
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (fetch.IsRunning() && std::chrono::steady_clock::now() < deadline) {
      web.Poll();
      fetch.Poll();
      std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(fetch.IsRunning());
  }

  LoopbackServer server;
  TempDir data;
  CurlWeb web;
};

TEST_F(StartFetchTest, AFetchedDocumentIsCachedForTheNextStartAndABadOneKeepsTheOldCache) {
  Fetch(server.Url("/config.json"));
  // A new config object reads the folder as the next start would. The fallback is 2, so a 5 can
  // come only from the cached document.
  EXPECT_EQ(JsonRemoteConfig(data.path.string()).GetInt("ad_itration", 2), 5);
  Fetch(server.Url("/broken.json"));
  Fetch(server.Url("/missing.json"));
  EXPECT_EQ(JsonRemoteConfig(data.path.string()).GetInt("ad_itration", 2), 5);
  Fetch(server.Url("/huge.json"));
  EXPECT_EQ(JsonRemoteConfig(data.path.string()).GetInt("ad_itration", 2), 5);
  // The good document is 18 bytes as served, so a small file shows that no large part of the huge
  // one was written.
  EXPECT_LT(std::filesystem::file_size(JsonRemoteConfig::CachePath(data.path.string())), 100u);
}

TEST_F(StartFetchTest, ACachedDocumentPastTheCapIsNotReadAtStart) {
  Fetch(server.Url("/config.json"));
  // A cap of 10 is below the 18-byte document, so the fallback 2 comes back. The 8-byte document
  // is likewise refused under a cap of 4, and the earlier cache survives.
  EXPECT_EQ(JsonRemoteConfig(data.path.string(), "", 10).GetInt("ad_itration", 2), 2);
  EXPECT_FALSE(JsonRemoteConfig::SaveCachedDocument(data.path.string(), R"({"a": 1})", 4));
  EXPECT_EQ(JsonRemoteConfig(data.path.string()).GetInt("ad_itration", 2), 5);
}

TEST(NetScriptCommand, OffRefusesConnectionsAndOnAllowsThemAgain) {
  TestWorld world;
  CurlWeb web;
  Services().web = &web;
  std::vector<bool> host;
  RegisterNetScriptCommand([&host, &web](bool online) {
    web.SetOnline(online);
    host.push_back(online);
  });
  std::vector<ScriptLine> lines;
  std::string error;
  std::vector<ScriptLine> bad;
  EXPECT_FALSE(ScriptRunner::Parse("net maybe\n", bad, error));
  ASSERT_TRUE(ScriptRunner::Parse("net off\nwait 1\nnet on\n", lines, error)) << error;
  auto* runner =
      world.engine().AddToActiveScene(GameObject::Create("Script"))->AddComponent<ScriptRunner>();
  runner->SetScript(lines);
  world.Frame();
  EXPECT_FALSE(web.IsOnline());
  // The error is there before any Poll(), so it comes from the switch and not from a failed
  // connection to the port.
  EXPECT_FALSE(web.Get("http://127.0.0.1:1/x")->Error().empty());
  // Steps past the script's one-second wait, so that `net on` runs.
  world.Step(1.5);
  EXPECT_TRUE(web.IsOnline());
  EXPECT_EQ(host, (std::vector<bool>{false, true}));
  EXPECT_EQ(world.Events("net").size(), 2u);
  // `web` is destroyed before `world`, so the pointer is cleared first.
  Services().web = nullptr;
}

}  // namespace
