/*
 * Runs WebUpdater checks against a server on the loopback and examines what they leave behind:
 * _connected, the notice text, the return value and the lines in the debug log. Constructing a
 * WebUpdater starts its check in the background, so a test waits with Ends before it reads
 * results. Tests that step in during a check wait for the server's RequestSeen first, then
 * release, delete or silence the updater. The request text is also tested directly through
 * BuildQuery, which needs no connection.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "framework/app/WebUpdater.h"
#include "framework/runtime/Debug.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestSupport.h"
#include "tests/support/CasePrinting.h"

using testing_support::Answer;
using testing_support::DebugLogContains;
using testing_support::LoopbackServer;
using testing_support::SendRaw;
using testing_support::WriteFile;

namespace {

using Clock = std::chrono::steady_clock;

// A host that sends no reply. The check stays pending until its deadline passes, the server hangs
// up or the updater is deleted.
LoopbackServer::Behaviour HoldSilent()
{
    return [](int fd, LoopbackServer& server) { server.HoldUntilHangUp(fd); };
}

// The check's deadline, and the wait for its end, where the deadline is not what a test is
// about: far beyond any exchange on the loopback however busy the machine, so only a hang
// reaches them.
constexpr int HangGuardMs = 30000;
// A deadline that is under test: it must pass while the host holds the line silent, yet leave
// the loopback exchange before it time enough on a loaded machine.
constexpr int HeldLineDeadlineMs = 2000;

// The condition is tested before the clock, so one that already holds returns true without a
// sleep. After that it is polled every 10 ms until HangGuardMs has passed, which gives false.
template <typename Condition>
bool WaitFor(Condition condition)
{
    auto until = Clock::now() + std::chrono::milliseconds(HangGuardMs);
    while (!condition()) {
        if (Clock::now() >= until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool Ends(WebUpdater& updater)
{
    return WaitFor([&updater]() { return !updater.IsRunning(); });
}

// A port nothing listens on, kept bound (never listening) for as long as the test holds it, so
// no other process on the machine can take it meanwhile.
class ClosedPort {
public:
    ClosedPort()
    {
        _fd = socket(AF_INET, SOCK_STREAM, 0);
        // sin_port stays 0, so bind picks a free port and getsockname reports which one. Without a
        // call to listen, a connect to that port is refused.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
        _port = ntohs(address.sin_port);
    }
    ~ClosedPort() { close(_fd); }
    // A copy would close the same descriptor a second time.
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    int Port() const { return _port; }

private:
    int _fd = -1;
    int _port = 0;
};

// The product facts are process-wide: each test sets its own and puts the old ones back.
class WebUpdaterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory("debug");
        WriteFile("debug/Profile.all", "");
        WriteFile("debug/Profile.5", "");
        // The old values must be read before the setters below run, or TearDown would put the
        // test's own values back. TearDown also runs after a failed ASSERT in the test body.
        _savedVersion = _facts.GetProductVersion();
        _savedShort = _facts.GetProductNameShort();
        _savedDistributor = _facts.GetProductDistributor();
        _facts.SetProductVersion("1.2");
        _facts.SetProductNameShort("orvandel");
        _facts.SetProductDistributor("home");
    }

    void TearDown() override
    {
        _facts.SetProductVersion(_savedVersion);
        _facts.SetProductNameShort(_savedShort);
        _facts.SetProductDistributor(_savedDistributor);
    }

    Debug _facts{"facts"};
    std::string _savedVersion;
    std::string _savedShort;
    std::string _savedDistributor;
};

struct ReplyCase {
    const char* name;
    std::string reply;
    std::size_t chunk; // bytes per write, 0 for one write
    bool reset;        // abort the connection after the reply
    // Expected _connected. A 404 page still counts as connected, while a close without a byte or a
    // reset does not.
    bool connected;
    // Expected notice: the text after "KVT*", or "" when there is none or it is "ok" or "err".
    std::string response;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReplyCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ReplyCase& c, std::ostream* out)
{
    testing_support::PrintFields(out, "name", c.name, "reply", c.reply, "chunk", c.chunk, "reset", c.reset,
                                 "connected", c.connected, "response", c.response);
}

class WebUpdaterReply : public WebUpdaterTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(WebUpdaterReply, KeepsTheNoticeTheHostSends)
{
    const ReplyCase& c = GetParam();
    LoopbackServer server([&c](int fd, LoopbackServer& s) {
        Answer(c.reply, c.chunk)(fd, s);
        if (c.reset) {
            // Lingering for 0 seconds makes the close send a reset instead of a normal end. It is
            // set after Answer has written the reply, so the updater sees an abort where it
            // expects the end of the text.
            linger abort{1, 0};
            setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        }
    });
    WebUpdater updater(nullptr, server.Host(), HangGuardMs);
    ASSERT_TRUE(Ends(updater));
    EXPECT_EQ(updater._connected, c.connected);
    EXPECT_EQ(updater.GetUpdaterResponse(), c.response);
    // The value is 1 whether the check succeeded or failed, so _connected and the response carry
    // the outcome.
    EXPECT_EQ(updater.GetReturnValue(), 1);
    if (!c.response.empty()) {
        EXPECT_TRUE(DebugLogContains("WEB UPDATER GOT RESPONSE " + c.response));
    }
    if (!c.connected) {
        EXPECT_TRUE(DebugLogContains("NOT CONNECTED TO INTERNET - "));
    }
}

// There is no Content-Length, so in HTTP terms the body runs until the host closes the connection.
// The blank line at the end separates the headers from the text the cases append.
const std::string Headers = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n";

// The first token decides: "KVT*ok" followed by "KVT*Version 3" gives no notice. In the padded
// case the token starts at byte 2528 (17 + 7 + 2500 + 4), so it arrives after two full receives.
// The format characters must come through as plain text, both in the response and in the log.
INSTANTIATE_TEST_SUITE_P(
    Replies, WebUpdaterReply,
    ::testing::Values(
        ReplyCase{"NothingNew", Headers + "KVT*ok", 0, false, true, ""},
        ReplyCase{"NothingNewWinsOverALaterNotice", Headers + "KVT*ok\r\nKVT*Version 3", 0, false, true, ""},
        ReplyCase{"HostError", Headers + "KVT*err", 0, false, true, ""},
        ReplyCase{"Notice", Headers + "KVT*Version 2 is out", 0, false, true, "Version 2 is out"},
        // Longer than two receives of 1024 bytes, in writes of a few bytes each.
        ReplyCase{"NoticeInManySmallWrites",
                  "HTTP/1.1 200 OK\r\nX-Pad: " + std::string(2500, 'p') + "\r\n\r\nKVT*Version 2 is out\r\nSee you.",
                  7, false, true, "Version 2 is out\r\nSee you."},
        ReplyCase{"TokenAtTheVeryEnd", Headers + "KVT", 0, false, true, ""},
        ReplyCase{"SeparatorOnly", Headers + "KVT*", 0, false, true, ""},
        ReplyCase{"NoToken", "HTTP/1.1 404 Not Found\r\n\r\n", 0, false, true, ""},
        ReplyCase{"NoticeWithFormatCharacters", Headers + "KVT*100%s%n%d off", 0, false, true, "100%s%n%d off"},
        ReplyCase{"ClosesWithoutAWord", "", 0, false, false, ""},
        ReplyCase{"ResetAfterPartOfTheReply", Headers + "KVT*half", 0, true, false, ""}),
    testing_support::CaseNamed());

TEST_F(WebUpdaterTest, SendsOneRequestWithTheProductFieldsEscaped)
{
    _facts.SetProductVersion("1.2 beta");
    // The line break must arrive as %0D%0A inside the query, or "X-Evil: 1" would become a header
    // of its own. The ampersand becomes %26 so that it does not start another field.
    _facts.SetProductNameShort("Gems & Co\r\nX-Evil: 1");
    _facts.SetProductDistributor("50%/web?x=1");
    LoopbackServer server(Answer(Headers + "KVT*ok"));
    WebUpdater updater(nullptr, server.Host(), HangGuardMs);
    ASSERT_TRUE(Ends(updater));
    server.Finish();
    EXPECT_EQ(server.Request(), "GET /kvt?ver=1.2%20beta&game=Gems%20%26%20Co%0D%0AX-Evil%3A%201"
                                "&blue=50%25%2Fweb%3Fx%3D1 HTTP/1.1\r\n"
                                "Host: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n"
                                "Connection: close\r\n"
                                "\r\n");
    EXPECT_TRUE(updater._connected);
}

TEST_F(WebUpdaterTest, TheHostLineCarriesAPortOnlyWhenOneWasGiven)
{
    struct Case {
        std::string host;
        std::string hostLine; // "" when the host is refused
    };
    // Ports 0 and 65536 lie just outside the accepted range. A bare "::1" is read as an address
    // without a port and gains brackets, while "[::1]:81" is split into address and port. A
    // refused host gives an empty query, and the host of 990 letters is refused as a whole rather
    // than shortened.
    const Case cases[] = {
        {"updates.example.org", "Host: updates.example.org\r\n"},
        {"updates.example.org:8080", "Host: updates.example.org:8080\r\n"},
        {"10.0.0.7", "Host: 10.0.0.7\r\n"},
        {"::1", "Host: [::1]\r\n"},
        {"[::1]:81", "Host: [::1]:81\r\n"},
        {"", ""},
        {"updates.example.org:", ""},
        {"updates.example.org:0", ""},
        {"updates.example.org:65536", ""},
        {"updates.example.org:80x", ""},
        {"[::1", ""},
        {"[::1]x", ""},
        {"up dates.example.org", ""},
        {"updates.example.org\r\nX: 1", ""},
        {std::string(990, 'h'), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        std::string query = WebUpdater::BuildQuery(c.host, "1", "g", "d");
        if (c.hostLine.empty()) {
            EXPECT_EQ(query, "");
            continue;
        }
        EXPECT_EQ(query, "GET /kvt?ver=1&game=g&blue=d HTTP/1.1\r\n" + c.hostLine + "Connection: close\r\n\r\n");
    }
}

TEST_F(WebUpdaterTest, LongProductFieldsAreCutAtWholeEscapesToFitTheRequest)
{
    bool cut = false;
    // Each ampersand takes three bytes once escaped, so the name alone would need 6000.
    std::string query = WebUpdater::BuildQuery("updates.example.org", "1.2", std::string(2000, '&'),
                                               std::string(100, 'd') + "%", &cut);
    EXPECT_TRUE(cut);
    EXPECT_LE(query.size(), WebUpdater::MaxQueryBytes);
    // At most two bytes may stay unused, because with three left another whole "%26" would have
    // fitted.
    EXPECT_GT(query.size(), WebUpdater::MaxQueryBytes - 3);
    // The short fields stay whole; the long one gives way, never in the middle of an escape.
    std::size_t game = query.find("&game=") + 6;
    std::size_t blue = query.find("&blue=");
    ASSERT_NE(blue, std::string::npos);
    std::string escapedName = query.substr(game, blue - game);
    ASSERT_FALSE(escapedName.empty());
    EXPECT_EQ(escapedName.size() % 3, 0u);
    for (std::size_t i = 0; i < escapedName.size(); i += 3) {
        ASSERT_EQ(escapedName.substr(i, 3), "%26") << "at " << i;
    }
    EXPECT_EQ(query.substr(0, 17), "GET /kvt?ver=1.2&");
    EXPECT_NE(query.find("&blue=" + std::string(100, 'd') + "%25 HTTP/1.1\r\n"), std::string::npos);
    EXPECT_EQ(query.substr(query.size() - 4), "\r\n\r\n");

    // Here no field is short: escaped, they come to 2700, 900 and 2700 bytes.
    std::string all = WebUpdater::BuildQuery("updates.example.org", std::string(900, ' '), std::string(900, 'n'),
                                             std::string(900, '/'), &cut);
    EXPECT_TRUE(cut);
    EXPECT_LE(all.size(), WebUpdater::MaxQueryBytes);
    // " HTTP/1.1" is nine characters long, so the first line break in the request must be the one
    // that ends the request line.
    EXPECT_EQ(all.find("\r\n"), all.find(" HTTP/1.1\r\n") + 9);

    // cut is still true from the call above, so this also shows that BuildQuery clears it when
    // everything fits.
    WebUpdater::BuildQuery("updates.example.org", "1.2", "orvandel", "home", &cut);
    EXPECT_FALSE(cut);
}

TEST_F(WebUpdaterTest, ALongReplyIsCappedWithoutOverflow)
{
    LoopbackServer server(Answer(Headers + "KVT*" + std::string(1 << 20, 'a')));
    WebUpdater updater(nullptr, server.Host(), HangGuardMs);
    ASSERT_TRUE(Ends(updater));
    EXPECT_TRUE(updater._connected);
    std::string response = updater.GetUpdaterResponse();
    // The cap of 65536 bytes covers the whole reply, headers and token included. With 45 bytes of
    // headers and 4 for "KVT*", 65487 letters remain of the 1048576 sent.
    EXPECT_EQ(response.size(), 64u * 1024 - Headers.size() - 4);
    EXPECT_EQ(response.find_first_not_of('a'), std::string::npos);
}

TEST_F(WebUpdaterTest, ASilentHostEndsTheCheckAtTheDeadline)
{
    LoopbackServer server(HoldSilent());
    WebUpdater updater(nullptr, server.Host(), HeldLineDeadlineMs);
    ASSERT_TRUE(Ends(updater));
    EXPECT_FALSE(updater._connected);
    EXPECT_EQ(updater.GetUpdaterResponse(), "");
    // The request did arrive, so the failure comes from the silence and not from a connection that
    // was never made.
    EXPECT_TRUE(server.RequestSeen());
    EXPECT_TRUE(DebugLogContains("NOT CONNECTED TO INTERNET - no reply in time"));
    // The updater closed its end.
    EXPECT_TRUE(WaitFor([&server]() { return server.PeerClosed(); }));
}

// The host keeps the line open after its notice, so the check ends at the deadline and still keeps
// the text. A reset differs: there the part already received is dropped.
TEST_F(WebUpdaterTest, WhatArrivedBeforeTheDeadlineCounts)
{
    LoopbackServer server([](int fd, LoopbackServer& s) {
        SendRaw(fd, Headers + "KVT*Version 2");
        s.HoldUntilHangUp(fd);
    });
    WebUpdater updater(nullptr, server.Host(), HeldLineDeadlineMs);
    ASSERT_TRUE(Ends(updater));
    EXPECT_TRUE(updater._connected);
    EXPECT_EQ(updater.GetUpdaterResponse(), "Version 2");
}

TEST_F(WebUpdaterTest, EachFailingStepSaysWhichItWas)
{
    struct Case {
        std::string host;
        const char* line;
    };
    // Declared outside the loop so that the port stays reserved until the last check has ended.
    const ClosedPort closed;
    // The steps fail at different depths: the first connects in vain, the second is turned down
    // for a port above 65535, and the third cannot be resolved because the .invalid domain is
    // reserved to have no hosts.
    const Case cases[] = {
        {"127.0.0.1:" + std::to_string(closed.Port()), "NOT CONNECTED TO INTERNET - socket connect fail"},
        {"127.0.0.1:99999", "NOT CONNECTED TO INTERNET - Bad update host \"127.0.0.1:99999\""},
        {"no-such-host.invalid:80", "NOT CONNECTED TO INTERNET - DNS failure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        WebUpdater updater(nullptr, c.host, HangGuardMs);
        ASSERT_TRUE(Ends(updater));
        EXPECT_FALSE(updater._connected);
        EXPECT_EQ(updater.GetUpdaterResponse(), "");
        EXPECT_TRUE(DebugLogContains(c.line));
    }
}

TEST_F(WebUpdaterTest, ANameIsLookedUp)
{
    LoopbackServer server(Answer(Headers + "KVT*hello"));
    WebUpdater updater(nullptr, "localhost:" + std::to_string(server.Port()), HangGuardMs);
    ASSERT_TRUE(Ends(updater));
    EXPECT_TRUE(updater._connected);
    EXPECT_EQ(updater.GetUpdaterResponse(), "hello");
    server.Finish();
    // The Host line repeats the name as it was given, not the address it resolved to.
    EXPECT_NE(server.Request().find("Host: localhost:" + std::to_string(server.Port()) + "\r\n"), std::string::npos);
}

TEST_F(WebUpdaterTest, AnEmptyHostStaysOffTheNetwork)
{
    LoopbackServer server(Answer(Headers + "KVT*hello"));
    WebUpdater updater(nullptr, "", 3000);
    // Built with neither a framework nor a host, it must end the same way as the empty host: not
    // connected, no text, return value 1.
    WebUpdater noFramework(static_cast<Framework*>(nullptr));
    ASSERT_TRUE(Ends(updater));
    ASSERT_TRUE(Ends(noFramework));
    server.Finish();
    EXPECT_EQ(server.Connections(), 0);
    for (WebUpdater* u : {&updater, &noFramework}) {
        EXPECT_FALSE(u->_connected);
        EXPECT_EQ(u->GetUpdaterResponse(), "");
        EXPECT_EQ(u->GetReturnValue(), 1);
    }
    // The check ends before the name lookup, so its log line must be absent.
    EXPECT_FALSE(DebugLogContains("Get DNS of host."));
}

TEST_F(WebUpdaterTest, ReleaseReturnsAtOnceAndTheWorkerFreesTheObject)
{
    LoopbackServer server(HoldSilent());
    auto* updater = new WebUpdater(nullptr, server.Host(), HangGuardMs);
    // Read while the object is certain to exist. After Release the worker may free it, so the rest
    // of the test goes by the serial and leaves the pointer alone.
    const int serial = updater->GetSerial();
    ASSERT_TRUE(WaitFor([&server]() { return server.RequestSeen(); }));

    auto before = Clock::now();
    updater->Release();
    // A release that waited for the check would wait for its deadline.
    EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(HangGuardMs / 2));
    // The host still holds the line, so the check is unfinished and the object must still be
    // registered under its serial.
    EXPECT_EQ(Debug::ObjectName(serial), "WebUpdater");

    // Ends the exchange the worker is waiting on. Its object is then freed and the name for the
    // serial turns empty.
    server.HangUp();
    EXPECT_TRUE(WaitFor([serial]() { return Debug::ObjectName(serial).empty(); }));
    // A released check stays quiet about its end.
    EXPECT_FALSE(DebugLogContains("NOT CONNECTED TO INTERNET"));
}

TEST_F(WebUpdaterTest, DeletingARunningCheckStopsItsWork)
{
    LoopbackServer server(HoldSilent());
    // The deadline is twice HangGuardMs, so a delete that sat it out would miss the limit below.
    auto* updater = new WebUpdater(nullptr, server.Host(), 60000);
    ASSERT_TRUE(WaitFor([&server]() { return server.RequestSeen(); }));
    auto before = Clock::now();
    delete updater;
    EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(HangGuardMs));
    // The server has not hung up, so the closed connection is the updater's doing.
    EXPECT_TRUE(WaitFor([&server]() { return server.PeerClosed(); }));
}

TEST_F(WebUpdaterTest, SilenceStopsTheLogLines)
{
    LoopbackServer server(HoldSilent());
    WebUpdater updater(nullptr, server.Host(), HangGuardMs);
    ASSERT_TRUE(WaitFor([&server]() { return server.RequestSeen(); }));
    // Called once the request has been seen, so the connect line is already in the log and stays
    // there. The hang-up without a reply would otherwise add the line about not being connected.
    updater.Silence();
    server.HangUp();
    ASSERT_TRUE(Ends(updater));
    EXPECT_FALSE(updater._connected);
    EXPECT_TRUE(DebugLogContains("Connect to updater server."));
    EXPECT_FALSE(DebugLogContains("NOT CONNECTED TO INTERNET"));
}

} // namespace
