#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

// Sends all of data on the connection; false when the peer is gone.
bool SendRaw(int fd, const std::string& data);

// A one-connection HTTP peer on 127.0.0.1: listening before the updater starts, it reads the
// request up to its empty line, then lets the test's behaviour answer on the connection.
class LoopbackServer {
public:
    using Behaviour = std::function<void(int fd, LoopbackServer& server)>;

    explicit LoopbackServer(Behaviour behaviour);
    ~LoopbackServer();

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Host() const { return "127.0.0.1:" + std::to_string(_port); }
    int Port() const { return _port; }
    int Connections() const { return _connections; }
    bool RequestSeen() const { return _requestSeen; }
    bool PeerClosed() const { return _peerClosed; }
    std::string Request();
    // Lets a behaviour that holds the line open hang up.
    void HangUp() { _hangUp = true; }

    // Holds the connection without a word until the test hangs up or the client goes away.
    void HoldUntilHangUp(int fd);

    // Stops the server thread; afterwards Connections counts what was still queued too.
    void Finish();

private:
    void Serve();
    bool AcceptOne(int waitMs);
    void ReadRequest(int fd);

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

// Answers with reply in one write, or in writes of chunk bytes a millisecond apart.
LoopbackServer::Behaviour Answer(std::string reply, std::size_t chunk = 0);

} // namespace testing_support
