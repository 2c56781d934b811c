// The remote switch fetch against an HTTPS server of our own on loopback.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "ads_fixture.h"

using namespace ZEQAdManager;

namespace {

// A self-signed certificate for 127.0.0.1, made once per test program.
struct Certificate {
  // The certificate and its private key are separate PEM files inside one folder, so removing the
  // folder removes both.
  std::filesystem::path dir, cert, key;
  // Stays false unless openssl exits with status 0. SetUp asserts it, so a machine without the
  // tool fails with a plain message rather than with puzzling TLS errors.
  bool ok = false;
  Certificate() {
    // The process id in the folder name keeps test programs running at the same time from
    // overwriting each other's key.
    dir = std::filesystem::temp_directory_path() /
          ("arrowduel-switch-cert-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    cert = dir / "cert.pem";
    key = dir / "key.pem";
    std::string cmd =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout " +
        key.string() + " -out " + cert.string() + " >/dev/null 2>&1";
    ok = std::system(cmd.c_str()) == 0;
  }
  ~Certificate() { std::filesystem::remove_all(dir); }
};
// The local static is built on the first call and shared by later tests, so the slow key
// generation happens once; its folder is deleted when the program ends.
const Certificate& Cert() {
  static Certificate c;
  return c;
}

// Each test gets its own server and port. A test sets body, status or delay before the fetch and
// reads hits and target after it, because the handler looks at these members when the request
// arrives, on a server thread.
class SwitchTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    ASSERT_TRUE(Cert().ok) << "openssl could not make a test certificate";
    server_ = std::make_unique<httplib::SSLServer>(Cert().cert.c_str(), Cert().key.c_str());
    server_->Get("/index.php/getNewSwitch",
                 [this](const httplib::Request& req, httplib::Response& res) {
                   ++hits;
                   target = req.target;
                   if (delay.count() > 0) std::this_thread::sleep_for(delay);
                   res.status = status;
                   res.set_content(body, "application/json");
                 });
    // The system picks a free port, so the port is known only after binding and must be read
    // before the settings are filled in.
    port_ = server_->bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    // listen_after_bind blocks until stop is called, hence the thread of its own.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Waits for at most 500 sleeps of 2 ms, about one second, for the listener to come up.
    for (int i = 0; i < 500 && !server_->is_running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(server_->is_running());
    // The settings outlive a single test, so the old ones are kept here and put back in TearDown.
    saved_ = ZEQTools::switchSettings();
    // A self-signed certificate is its own issuer, so naming it as the CA file is what lets the
    // client accept this server.
    ZEQTools::switchSettings() = {"https://127.0.0.1:" + std::to_string(port_), 2.0f,
                                  Cert().cert.string()};
    Start();
  }
  void TearDown() override {
    // Stopping comes first: it makes the listening call return, and without that the join would
    // wait forever. A test may already have joined the thread, hence the joinable check.
    server_->stop();
    if (thread_.joinable()) thread_.join();
    ZEQTools::switchSettings() = saved_;
    AdsTest::TearDown();
  }

  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
  SwitchSettings saved_;
  // Atomic because a server thread raises it while the test thread reads it.
  std::atomic<int> hits{0};
  std::string target;
  std::string body = "{}";
  int status = 200;
  std::chrono::milliseconds delay{0};
};

TEST_F(SwitchTest, AnswerFillsTheRecordAndTheIdIsEncoded) {
  // Numbers are used for code, rate and is_free and strings for the other known members; "extra"
  // is an unknown array that must not upset the parsing.
  body = R"({"code":200,"error":"","data":{"show_blank":"1","id":"42","product_name":"Arrow",
            "switch":"on","time_switch":"0","rate":0.25,"show_rate":"3","show_limit":"9",
            "is_free":1,"area":"cn","is_hide":"0","close_count":"2","interval":"30",
            "ad_switch":"1","ad_area":"all","extra":[1,2]}})";
  std::string error;
  auto res = ZEQGlobal::GetServeData("42", &error);
  ASSERT_TRUE(res) << error;
  EXPECT_EQ(target, "/index.php/getNewSwitch?id=42value=3");
  EXPECT_EQ(res->code, 200);
  EXPECT_EQ(res->data.id, "42");
  EXPECT_EQ(res->data.switch_, "on");
  EXPECT_FLOAT_EQ(res->data.rate, 0.25f);
  EXPECT_EQ(res->data.is_free, 1);
  EXPECT_EQ(res->data.ad_area, "all");
  EXPECT_EQ(res->data.close_count, "2");

  // An id cannot change the address it is sent to.
  ASSERT_TRUE(ZEQGlobal::GetServeData("a&b=c/../x?#y z", &error)) << error;
  // The target is the raw request text, so the escapes are visible: & is %26, = is %3D, / is %2F,
  // ? is %3F, # is %23 and the space is %20, while dots stay as they are.
  EXPECT_EQ(target, "/index.php/getNewSwitch?id=a%26b%3Dc%2F..%2Fx%3F%23y%20zvalue=3");
}

TEST_F(SwitchTest, MissingMembersKeepTheirDefaults) {
  body = R"({"data":{"id":"7"}})";
  auto res = ZEQGlobal::GetServeData("7");
  ASSERT_TRUE(res);
  // A missing code reads as 0 and still counts as a result, so callers can't take a result to mean
  // code 200.
  EXPECT_EQ(res->code, 0);
  EXPECT_EQ(res->data.id, "7");
  EXPECT_EQ(res->data.rate, 0.0f);
  EXPECT_EQ(res->error, "");
}

TEST_F(SwitchTest, BadAnswersAreErrorsNeverCrashes) {
  struct Bad {
    const char* body;
    const char* why;
  };
  // Each body is paired with a fragment its error must contain, mostly the name of the offending
  // member. 5000000000 is a valid JSON integer but exceeds the 32-bit maximum of 2147483647, so it
  // must be reported rather than cut down.
  const Bad bad[] = {
      {"<html>oops</html>", "not JSON"},
      {"[1]", "not a JSON object"},
      {R"({"code":"200"})", "'code'"},
      {R"({"data":"none"})", "'data'"},
      {R"({"data":{"rate":"fast"}})", "'rate'"},
      {R"({"data":{"is_free":true}})", "'is_free'"},
      {R"({"data":{"switch":1}})", "'switch'"},
      {R"({"error":null})", "'error'"},
      {R"({"code":5000000000})", "'code' is out of range"},
      {R"({"data":{"is_free":-5000000000}})", "'is_free' is out of range"},
  };
  for (auto& b : bad) {
    body = b.body;
    // A fresh string for each body, so text left from the previous one can't satisfy the search.
    std::string error;
    EXPECT_FALSE(ZEQGlobal::GetServeData("1", &error)) << b.body;
    EXPECT_NE(error.find(b.why), std::string::npos) << b.body << " -> " << error;
  }
}

TEST_F(SwitchTest, HttpErrorStatusIsAnError) {
  // The body is still the valid "{}", so only the status can make this fetch fail.
  status = 500;
  std::string error;
  EXPECT_FALSE(ZEQGlobal::GetServeData("1", &error));
  EXPECT_NE(error.find("500"), std::string::npos) << error;
}

TEST_F(SwitchTest, SlowServerTimesOut) {
  ZEQTools::switchSettings().timeoutSeconds = 0.3f;
  // The server answers after 1.5 s and the client gives up after 0.3 s. Returning within 1.4 s
  // proves that the call did not simply wait for the answer.
  delay = std::chrono::milliseconds(1500);
  std::string error;
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ZEQGlobal::GetServeData("1", &error));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1400));
  EXPECT_NE(error.find("imeout"), std::string::npos) << error;
}

TEST_F(SwitchTest, UntrustedCertificateIsRefused) {
  ZEQTools::switchSettings().caFile = "";  // only the system's authorities
  std::string error;
  EXPECT_FALSE(ZEQGlobal::GetServeData("1", &error));
  // No hit means the connection ended in the TLS handshake, before the request and its id were
  // sent.
  EXPECT_EQ(hits, 0);
  EXPECT_FALSE(error.empty());
}

TEST_F(SwitchTest, RefusedConnectionAndMissingServerAreErrors) {
  // The listener must be fully gone before the fetch, or the connection might still be accepted.
  server_->stop();
  thread_.join();
  std::string error;
  EXPECT_FALSE(ZEQGlobal::GetServeData("1", &error));
  EXPECT_FALSE(error.empty());

  ZEQTools::switchSettings().server = "";
  EXPECT_FALSE(ZEQGlobal::GetServeData("1", &error));
  EXPECT_EQ(error, "no switch server is set");
  // A plain http address is turned down with a message that names the scheme it needs.
  ZEQTools::switchSettings().server = "http://127.0.0.1:1";
  EXPECT_FALSE(ZEQGlobal::GetServeData("1", &error));
  EXPECT_NE(error.find("https://"), std::string::npos);
}

TEST(SwitchWithoutTools, NoToolsObjectGivesNoResult) {
  // Objects left by earlier tests are dropped, so the fetch can find no tools object. This test
  // uses no fixture, which would bring its own setup.
  engine::World::Get().Clear();
  std::string error;
  EXPECT_FALSE(ZEQGlobal::GetServeData("1", &error));
}

}  // namespace
