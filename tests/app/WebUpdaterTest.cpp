#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <ostream>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "framework/app/WebUpdater.h"
#include "framework/runtime/Debug.h"
#include "tests/support/TestSupport.h"

using testing_support::DebugLogContains;
using testing_support::WriteFile;

namespace {

using Clock = std::chrono::steady_clock;

bool SendRaw(int fd, const std::string& data)
{
    std::size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// A one-connection HTTP peer on 127.0.0.1: listening before the updater starts, it reads the
// request up to its empty line, then lets the test's behaviour answer on the connection.
class LoopbackServer {
public:
    using Behaviour = std::function<void(int fd, LoopbackServer& server)>;

    explicit LoopbackServer(Behaviour behaviour) : _behaviour(std::move(behaviour))
    {
        _listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (_listener < 0 || bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(_listener, 4) != 0 || getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ADD_FAILURE() << "loopback server cannot listen";
            return;
        }
        _port = ntohs(address.sin_port);
        _thread = std::thread([this]() { Serve(); });
    }

    ~LoopbackServer()
    {
        _stop = true;
        if (_thread.joinable()) {
            _thread.join();
        }
        if (_listener >= 0) {
            close(_listener);
        }
    }

    std::string Host() const { return "127.0.0.1:" + std::to_string(_port); }
    int Port() const { return _port; }
    int Connections() const { return _connections; }
    bool RequestSeen() const { return _requestSeen; }
    bool PeerClosed() const { return _peerClosed; }
    std::string Request()
    {
        std::lock_guard<std::mutex> guard(_lock);
        return _request;
    }
    // Lets a behaviour that holds the line open hang up.
    void HangUp() { _hangUp = true; }

    // Holds the connection without a word until the test hangs up or the client goes away.
    void HoldUntilHangUp(int fd)
    {
        while (!_stop && !_hangUp) {
            pollfd entry{fd, POLLIN, 0};
            if (poll(&entry, 1, 20) > 0) {
                char byte;
                if (recv(fd, &byte, 1, 0) <= 0) {
                    _peerClosed = true;
                    return;
                }
            }
        }
    }

    // Stops the server thread; afterwards Connections counts what was still queued too.
    void Finish()
    {
        _stop = true;
        if (_thread.joinable()) {
            _thread.join();
        }
    }

private:
    void Serve()
    {
        while (!_stop) {
            if (AcceptOne(20)) {
                return;
            }
        }
        AcceptOne(0);
    }

    bool AcceptOne(int waitMs)
    {
        pollfd entry{_listener, POLLIN, 0};
        if (poll(&entry, 1, waitMs) <= 0) {
            return false;
        }
        int fd = accept(_listener, nullptr, nullptr);
        if (fd < 0) {
            return false;
        }
        ++_connections;
        ReadRequest(fd);
        _behaviour(fd, *this);
        close(fd);
        return true;
    }

    void ReadRequest(int fd)
    {
        std::string request;
        auto until = Clock::now() + std::chrono::seconds(3);
        while (request.find("\r\n\r\n") == std::string::npos && Clock::now() < until && !_stop) {
            pollfd entry{fd, POLLIN, 0};
            if (poll(&entry, 1, 20) <= 0) {
                continue;
            }
            char chunk[512];
            ssize_t n = recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) {
                break;
            }
            request.append(chunk, static_cast<std::size_t>(n));
        }
        {
            std::lock_guard<std::mutex> guard(_lock);
            _request = request;
        }
        _requestSeen = true;
    }

    Behaviour _behaviour;
    int _listener = -1;
    int _port = 0;
    std::thread _thread;
    std::atomic<bool> _stop{false};
    std::atomic<bool> _hangUp{false};
    std::atomic<bool> _requestSeen{false};
    std::atomic<bool> _peerClosed{false};
    std::atomic<int> _connections{0};
    std::mutex _lock;
    std::string _request;
};

LoopbackServer::Behaviour Answer(std::string reply, std::size_t chunk = 0)
{
    return [reply, chunk](int fd, LoopbackServer&) {
        if (chunk == 0) {
            SendRaw(fd, reply);
            return;
        }
        for (std::size_t at = 0; at < reply.size(); at += chunk) {
            SendRaw(fd, reply.substr(at, chunk));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
}

LoopbackServer::Behaviour HoldSilent()
{
    return [](int fd, LoopbackServer& server) { server.HoldUntilHangUp(fd); };
}

template <typename Condition>
bool WaitFor(Condition condition, int ms = 5000)
{
    auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
        if (Clock::now() >= until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool Ends(WebUpdater& updater, int ms = 5000)
{
    return WaitFor([&updater]() { return !updater.IsRunning(); }, ms);
}

// A port nothing listens on: bound once to learn a free number, then closed.
int ClosedPort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// The product facts are process-wide: each test sets its own and puts the old ones back.
class WebUpdaterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory("debug");
        WriteFile("debug/Profile.all", "");
        WriteFile("debug/Profile.5", "");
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
    bool connected;
    std::string response;
};

void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.name; }

class WebUpdaterReply : public WebUpdaterTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(WebUpdaterReply, KeepsTheNoticeTheHostSends)
{
    const ReplyCase& c = GetParam();
    LoopbackServer server([&c](int fd, LoopbackServer& s) {
        Answer(c.reply, c.chunk)(fd, s);
        if (c.reset) {
            linger abort{1, 0};
            setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        }
    });
    WebUpdater updater(nullptr, server.Host(), 3000);
    ASSERT_TRUE(Ends(updater));
    EXPECT_EQ(updater._connected, c.connected);
    EXPECT_EQ(updater.GetUpdaterResponse(), c.response);
    EXPECT_EQ(updater.GetReturnValue(), 1);
    if (!c.response.empty()) {
        EXPECT_TRUE(DebugLogContains("WEB UPDATER GOT RESPONSE " + c.response));
    }
    if (!c.connected) {
        EXPECT_TRUE(DebugLogContains("NOT CONNECTED TO INTERNET - "));
    }
}

const std::string Headers = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n";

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
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST_F(WebUpdaterTest, SendsOneRequestWithTheProductFieldsEscaped)
{
    _facts.SetProductVersion("1.2 beta");
    _facts.SetProductNameShort("Gems & Co\r\nX-Evil: 1");
    _facts.SetProductDistributor("50%/web?x=1");
    LoopbackServer server(Answer(Headers + "KVT*ok"));
    WebUpdater updater(nullptr, server.Host(), 3000);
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
    std::string query = WebUpdater::BuildQuery("updates.example.org", "1.2", std::string(2000, '&'),
                                               std::string(100, 'd') + "%", &cut);
    EXPECT_TRUE(cut);
    EXPECT_LE(query.size(), WebUpdater::MaxQueryBytes);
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

    std::string all = WebUpdater::BuildQuery("updates.example.org", std::string(900, ' '), std::string(900, 'n'),
                                             std::string(900, '/'), &cut);
    EXPECT_TRUE(cut);
    EXPECT_LE(all.size(), WebUpdater::MaxQueryBytes);
    EXPECT_EQ(all.find("\r\n"), all.find(" HTTP/1.1\r\n") + 9);

    WebUpdater::BuildQuery("updates.example.org", "1.2", "orvandel", "home", &cut);
    EXPECT_FALSE(cut);
}

TEST_F(WebUpdaterTest, ALongReplyIsCappedWithoutOverflow)
{
    LoopbackServer server(Answer(Headers + "KVT*" + std::string(1 << 20, 'a')));
    WebUpdater updater(nullptr, server.Host(), 3000);
    ASSERT_TRUE(Ends(updater));
    EXPECT_TRUE(updater._connected);
    std::string response = updater.GetUpdaterResponse();
    EXPECT_EQ(response.size(), 64u * 1024 - Headers.size() - 4);
    EXPECT_EQ(response.find_first_not_of('a'), std::string::npos);
}

TEST_F(WebUpdaterTest, ASilentHostEndsTheCheckAtTheDeadline)
{
    LoopbackServer server(HoldSilent());
    WebUpdater updater(nullptr, server.Host(), 300);
    ASSERT_TRUE(Ends(updater, 3000));
    EXPECT_FALSE(updater._connected);
    EXPECT_EQ(updater.GetUpdaterResponse(), "");
    EXPECT_TRUE(server.RequestSeen());
    EXPECT_TRUE(DebugLogContains("NOT CONNECTED TO INTERNET - no reply in time"));
    // The updater closed its end.
    EXPECT_TRUE(WaitFor([&server]() { return server.PeerClosed(); }, 3000));
}

TEST_F(WebUpdaterTest, WhatArrivedBeforeTheDeadlineCounts)
{
    LoopbackServer server([](int fd, LoopbackServer& s) {
        SendRaw(fd, Headers + "KVT*Version 2");
        s.HoldUntilHangUp(fd);
    });
    WebUpdater updater(nullptr, server.Host(), 300);
    ASSERT_TRUE(Ends(updater, 3000));
    EXPECT_TRUE(updater._connected);
    EXPECT_EQ(updater.GetUpdaterResponse(), "Version 2");
}

TEST_F(WebUpdaterTest, EachFailingStepSaysWhichItWas)
{
    struct Case {
        std::string host;
        const char* line;
    };
    const Case cases[] = {
        {"127.0.0.1:" + std::to_string(ClosedPort()), "NOT CONNECTED TO INTERNET - socket connect fail"},
        {"127.0.0.1:99999", "NOT CONNECTED TO INTERNET - Bad update host \"127.0.0.1:99999\""},
        {"no-such-host.invalid:80", "NOT CONNECTED TO INTERNET - DNS failure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        WebUpdater updater(nullptr, c.host, 3000);
        ASSERT_TRUE(Ends(updater));
        EXPECT_FALSE(updater._connected);
        EXPECT_EQ(updater.GetUpdaterResponse(), "");
        EXPECT_TRUE(DebugLogContains(c.line));
    }
}

TEST_F(WebUpdaterTest, ANameIsLookedUp)
{
    LoopbackServer server(Answer(Headers + "KVT*hello"));
    WebUpdater updater(nullptr, "localhost:" + std::to_string(server.Port()), 3000);
    ASSERT_TRUE(Ends(updater));
    EXPECT_TRUE(updater._connected);
    EXPECT_EQ(updater.GetUpdaterResponse(), "hello");
    server.Finish();
    EXPECT_NE(server.Request().find("Host: localhost:" + std::to_string(server.Port()) + "\r\n"), std::string::npos);
}

TEST_F(WebUpdaterTest, AnEmptyHostStaysOffTheNetwork)
{
    LoopbackServer server(Answer(Headers + "KVT*hello"));
    WebUpdater updater(nullptr, "", 3000);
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
    EXPECT_FALSE(DebugLogContains("Get DNS of host."));
}

TEST_F(WebUpdaterTest, ReleaseReturnsAtOnceAndTheWorkerFreesTheObject)
{
    LoopbackServer server(HoldSilent());
    auto* updater = new WebUpdater(nullptr, server.Host(), 4000);
    const int serial = updater->GetSerial();
    ASSERT_TRUE(WaitFor([&server]() { return server.RequestSeen(); }));

    auto before = Clock::now();
    updater->Release();
    EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(1000));
    EXPECT_EQ(Debug::ObjectName(serial), "WebUpdater");

    server.HangUp();
    EXPECT_TRUE(WaitFor([serial]() { return Debug::ObjectName(serial).empty(); }));
    // A released check stays quiet about its end.
    EXPECT_FALSE(DebugLogContains("NOT CONNECTED TO INTERNET"));
}

TEST_F(WebUpdaterTest, DeletingARunningCheckStopsItsWork)
{
    LoopbackServer server(HoldSilent());
    auto* updater = new WebUpdater(nullptr, server.Host(), 60000);
    ASSERT_TRUE(WaitFor([&server]() { return server.RequestSeen(); }));
    auto before = Clock::now();
    delete updater;
    EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(5000));
    EXPECT_TRUE(WaitFor([&server]() { return server.PeerClosed(); }, 3000));
}

TEST_F(WebUpdaterTest, SilenceStopsTheLogLines)
{
    LoopbackServer server(HoldSilent());
    WebUpdater updater(nullptr, server.Host(), 3000);
    ASSERT_TRUE(WaitFor([&server]() { return server.RequestSeen(); }));
    updater.Silence();
    server.HangUp();
    ASSERT_TRUE(Ends(updater));
    EXPECT_FALSE(updater._connected);
    EXPECT_TRUE(DebugLogContains("Connect to updater server."));
    EXPECT_FALSE(DebugLogContains("NOT CONNECTED TO INTERNET"));
}

} // namespace
