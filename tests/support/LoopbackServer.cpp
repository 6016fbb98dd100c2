/*
 * Runs a small TCP peer on a thread of its own: the constructor listens on a loopback port, then
 * the thread polls for a client, reads its request, hands the connection to the test's behaviour
 * and closes it. After one client the thread ends. Flags and the connection count pass between the
 * threads as atomics, while a mutex guards the request text. The server's own waits are cut into
 * 20 ms polls, so a stop is noticed soon.
 */
#include "tests/support/LoopbackServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

bool SendRaw(int fd, const std::string& data)
{
    std::size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL makes a write to a closed connection return an error instead of raising
        // SIGPIPE, which would end the test process. send may also take only part of the data,
        // hence the loop.
        ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

LoopbackServer::LoopbackServer(Behaviour behaviour) : _behaviour(std::move(behaviour))
{
    _listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname below reads back which one.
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

LoopbackServer::~LoopbackServer()
{
    _stop = true;
    if (_thread.joinable()) {
        _thread.join();
    }
    // Closed only after the join, so the thread never polls a closed descriptor.
    if (_listener >= 0) {
        close(_listener);
    }
}

std::string LoopbackServer::Request()
{
    std::lock_guard<std::mutex> guard(_lock);
    return _request;
}

void LoopbackServer::HoldUntilHangUp(int fd)
{
    while (!_stop && !_hangUp) {
        pollfd entry{fd, POLLIN, 0};
        if (poll(&entry, 1, 20) > 0) {
            char byte;
            // Zero means the client closed and a negative result an error; a received byte is
            // dropped and the hold goes on.
            if (recv(fd, &byte, 1, 0) <= 0) {
                _peerClosed = true;
                return;
            }
        }
    }
}

void LoopbackServer::Finish()
{
    _stop = true;
    if (_thread.joinable()) {
        _thread.join();
    }
}

void LoopbackServer::Serve()
{
    while (!_stop) {
        if (AcceptOne(20)) {
            return;
        }
    }
    // Reached only when stopped before a client was served: a last look without waiting picks up a
    // connection still queued.
    AcceptOne(0);
}

bool LoopbackServer::AcceptOne(int waitMs)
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

void LoopbackServer::ReadRequest(int fd)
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

LoopbackServer::Behaviour Answer(std::string reply, std::size_t chunk)
{
    return [reply, chunk](int fd, LoopbackServer&) {
        if (chunk == 0) {
            SendRaw(fd, reply);
            return;
        }
        // A 10-byte reply with chunk 4 goes out as 4, 4 and 2 bytes.
        for (std::size_t at = 0; at < reply.size(); at += chunk) {
            SendRaw(fd, reply.substr(at, chunk));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
}

} // namespace testing_support
