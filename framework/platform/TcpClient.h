#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "framework/Export.h"

struct addrinfo;

// One short TCP exchange with a deadline: look the peer up, connect, send a request, read the
// reply until the peer closes. Every step is bounded by one deadline and can be cancelled, and
// each failure names its step so the caller can say what went wrong. The socket is closed on
// every path, the destructor included.
class FRAMEWORK_API TcpClient {
public:
    using Clock = std::chrono::steady_clock;

    enum class Status {
        Ok,
        BadAddress,     // the "host" or "host:port" text is malformed
        DnsFailure,     // the name lookup failed or gave no address
        SocketFailure,  // no socket could be made
        ConnectFailure, // no address accepted the connection
        SendFailure,
        ReceiveFailure, // recv reported an error
        TimedOut,
        Cancelled
    };

    struct Endpoint {
        std::string host; // without brackets for an IPv6 literal
        int port = 0;
        bool portGiven = false;
    };

    static constexpr int DefaultPort = 80;
    static constexpr std::size_t ReceiveCap = 64 * 1024;

    TcpClient();
    ~TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    // "host", "host:port", "[v6]" or "[v6]:port"; a bare IPv6 literal takes the default port.
    // False for an empty host or a port that is not a number from 1 to 65535.
    static bool SplitHost(const std::string& text, Endpoint& out);

    // Every later step gives up at this point in time.
    void SetDeadline(Clock::time_point deadline) { _deadline = deadline; }
    // Asked between waits; true ends the step in progress with Cancelled.
    void SetCancel(std::function<bool()> cancelled) { _cancelled = std::move(cancelled); }

    // A numeric address is taken as it stands; a name is looked up (IPv4 and IPv6).
    Status Resolve(const Endpoint& endpoint);
    // Tries the resolved addresses in order until one connects.
    Status Connect();
    Status SendAll(const std::string& data);
    // Appends to reply until the peer closes (Ok), ReceiveCap bytes are held (Ok), the deadline
    // passes (TimedOut, what arrived is kept) or recv fails (ReceiveFailure).
    Status ReceiveAll(std::string& reply);
    void Close();
    bool IsOpen() const { return _socket >= 0; }

    // What the last failure was, for the log: the call and the system's reason.
    const std::string& LastError() const { return _lastError; }

private:
    // Waits for events on the socket; 1 ready, 0 deadline, -1 poll error, -2 cancelled.
    int WaitFor(short events);
    bool IsCancelled() const { return _cancelled && _cancelled(); }
    int MillisecondsLeft() const;
    void FreeAddresses();
    void Fail(const std::string& what, int error);

    int _socket = -1;
    addrinfo* _addresses = nullptr;
    Clock::time_point _deadline = Clock::now() + std::chrono::seconds(5);
    std::function<bool()> _cancelled;
    std::string _lastError;
    std::string _peer;
};
