/*
 * Resolves a host, connects, sends and receives over TCP, with one deadline and a cancel check
 * bounding the waits. Resolve fills the address list that Connect walks, and SendAll and
 * ReceiveAll need the socket Connect leaves open. The socket is non-blocking, so each step tries
 * its call first and turns to WaitFor only when the call would block. Failures come back as a
 * Status, with the text in _lastError.
 */
#include "framework/platform/TcpClient.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Waits are cut into slices this long so that a cancel is seen soon.
constexpr int SliceMs = 50;

// The resolver has no timeout of its own that we control, so a name is looked up on a helper
// thread; when the deadline passes first, the helper is abandoned and frees its own result.
struct PendingLookup {
    // Guards the fields below. Whichever of finished and abandoned is set first under it decides
    // who frees the addresses.
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;
    int result = 0;
    // errno belongs to the thread that set it, so the helper carries its value over here.
    int error = 0;
    addrinfo* addresses = nullptr;
};

addrinfo Hints(int flags)
{
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = flags;
    return hints;
}

std::string LookupError(int result, int error)
{
    // With EAI_SYSTEM the resolver's own code says nothing specific; the cause is in errno.
    if (result == EAI_SYSTEM) {
        return std::strerror(error);
    }
    return gai_strerror(result);
}

} // namespace

TcpClient::TcpClient() = default;

TcpClient::~TcpClient()
{
    Close();
    FreeAddresses();
}

// Splits "example.org:8080" into host and port and "[::1]:80" into "::1" and 80, while a bare
// "::1" gets the default port. A colon with nothing after it is refused. When the answer is false,
// out holds a fresh Endpoint with the default port.
bool TcpClient::SplitHost(const std::string& text, Endpoint& out)
{
    out = Endpoint();
    out.port = DefaultPort;
    std::string host = text;
    std::string port;
    bool hasPort = false;
    if (!host.empty() && host.front() == '[') {
        std::size_t close = host.find(']');
        if (close == std::string::npos) {
            return false;
        }
        std::string rest = host.substr(close + 1);
        // "[]" leaves an empty host here, which the check further down refuses.
        host = host.substr(1, close - 1);
        if (!rest.empty()) {
            if (rest.front() != ':') {
                return false;
            }
            port = rest.substr(1);
            hasPort = true;
        }
    } else {
        std::size_t colon = host.find(':');
        // More than one colon is a bare IPv6 literal, which cannot carry a port.
        if (colon != std::string::npos && host.find(':', colon + 1) == std::string::npos) {
            port = host.substr(colon + 1);
            host = host.substr(0, colon);
            hasPort = true;
        }
    }
    if (host.empty()) {
        return false;
    }
    for (char c : host) {
        // The cast matters where char is signed: bytes above 0x7F would be negative and count as
        // control characters.
        if (static_cast<unsigned char>(c) <= ' ' || c == '/' || c == '[' || c == ']' || c == 0x7F) {
            return false;
        }
    }
    if (hasPort) {
        // Five digits at most keep stoi within range, as 99999 fits an int; the range check then
        // refuses anything above 65535.
        if (port.empty() || port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return false;
        }
        int value = std::stoi(port);
        if (value < 1 || value > 65535) {
            return false;
        }
        out.port = value;
    }
    out.host = host;
    out.portGiven = hasPort;
    return true;
}

int TcpClient::MillisecondsLeft() const
{
    // Rounding up keeps a last fraction of a millisecond alive: 0.3 ms counts as 1, since WaitFor
    // reads 0 as expired. The cap makes a distant deadline fit an int.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(_deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1 << 30));
}

// _peer reads like "example.org port 80", so a message becomes "connect example.org port 80: " and
// the system's error text.
void TcpClient::Fail(const std::string& what, int error)
{
    _lastError = what + (_peer.empty() ? "" : " " + _peer) + ": " + std::strerror(error);
}

void TcpClient::FreeAddresses()
{
    if (_addresses) {
        freeaddrinfo(_addresses);
        _addresses = nullptr;
    }
}

// A numeric address is converted on the calling thread, since that needs no name lookup. Only
// EAI_NONAME, meaning the text is not numeric, leads on to the helper thread. The list of an
// earlier call is freed first, and on success _addresses owns the new one.
TcpClient::Status TcpClient::Resolve(const Endpoint& endpoint)
{
    FreeAddresses();
    _lastError.clear();
    _peer = endpoint.host + " port " + std::to_string(endpoint.port);
    if (endpoint.host.empty() || endpoint.port < 1 || endpoint.port > 65535) {
        _lastError = "bad address " + _peer;
        return Status::BadAddress;
    }
    const std::string service = std::to_string(endpoint.port);

    addrinfo numeric = Hints(AI_NUMERICHOST | AI_NUMERICSERV);
    int result = getaddrinfo(endpoint.host.c_str(), service.c_str(), &numeric, &_addresses);
    if (result == 0) {
        return Status::Ok;
    }
    // A failed getaddrinfo need not leave a usable pointer, and FreeAddresses would later free
    // whatever stood here.
    _addresses = nullptr;
    if (result != EAI_NONAME) {
        _lastError = "lookup " + endpoint.host + ": " + gai_strerror(result);
        return Status::DnsFailure;
    }

    // Both threads hold a share, so the record outlives whichever of them finishes first.
    auto pending = std::make_shared<PendingLookup>();
    try {
        // The host and service are copied in and this object is not captured, because the detached
        // thread may outlive the call and the client.
        std::thread([pending, host = endpoint.host, service]() {
            addrinfo hints = Hints(AI_ADDRCONFIG | AI_NUMERICSERV);
            addrinfo* found = nullptr;
            int r = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
            // Saved at once, before later calls on this thread can change it.
            int error = errno;
            std::lock_guard<std::mutex> guard(pending->lock);
            if (pending->abandoned) {
                if (r == 0 && found) {
                    freeaddrinfo(found);
                }
                return;
            }
            pending->result = r;
            pending->error = error;
            pending->addresses = r == 0 ? found : nullptr;
            pending->finished = true;
            pending->done.notify_all();
        }).detach();
    } catch (const std::system_error& e) {
        _lastError = std::string("lookup thread: ") + e.what();
        return Status::DnsFailure;
    }

    std::unique_lock<std::mutex> guard(pending->lock);
    while (!pending->finished) {
        if (IsCancelled() || Clock::now() >= _deadline) {
            // The lock is held from the finished test to this line, so the helper cannot deliver a
            // result in between that nobody would free.
            pending->abandoned = true;
            bool cancelled = IsCancelled();
            _lastError = "lookup " + endpoint.host + ": " + (cancelled ? "cancelled" : "timed out");
            return cancelled ? Status::Cancelled : Status::TimedOut;
        }
        // The wait releases the lock so the helper can report. It lasts from 1 to 50 ms, after
        // which cancel and deadline are looked at again.
        pending->done.wait_for(guard, std::chrono::milliseconds(std::min(SliceMs, std::max(1, MillisecondsLeft()))));
    }
    if (pending->result != 0 || !pending->addresses) {
        _lastError = "lookup " + endpoint.host + ": " + LookupError(pending->result, pending->error);
        return Status::DnsFailure;
    }
    _addresses = pending->addresses;
    // Ownership has moved to _addresses.
    pending->addresses = nullptr;
    return Status::Ok;
}

// Returns 1 when poll reports something on the socket, 0 when the deadline has passed, -1 when
// poll failed with errno set, and -2 on a cancel. An error or hang-up on the socket also gives 1,
// and the caller's next socket call then finds it. With 120 ms left the waits are about 50, 50 and
// 20 ms.
int TcpClient::WaitFor(short events)
{
    for (;;) {
        if (IsCancelled()) {
            return -2;
        }
        int left = MillisecondsLeft();
        if (left == 0) {
            return 0;
        }
        pollfd entry{_socket, events, 0};
        int ready = poll(&entry, 1, std::min(left, SliceMs));
        if (ready > 0) {
            return 1;
        }
        if (ready < 0 && errno != EINTR) {
            return -1;
        }
    }
}

// Tries the resolved addresses in order until one connects. The deadline is shared by them all, so
// a slow first address takes time from the next. The list is kept, so a further Connect needs no
// new Resolve.
TcpClient::Status TcpClient::Connect()
{
    Close();
    if (!_addresses) {
        _lastError = "connect: no address";
        return Status::DnsFailure;
    }
    bool madeSocket = false;
    for (addrinfo* a = _addresses; a; a = a->ai_next) {
        _socket = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (_socket < 0) {
            Fail("socket", errno);
            continue;
        }
        madeSocket = true;
        if (connect(_socket, a->ai_addr, a->ai_addrlen) == 0) {
            _lastError.clear();
            return Status::Ok;
        }
        // After EINPROGRESS or EINTR the connection attempt goes on in the background, so it is
        // waited for and not started again.
        if (errno != EINPROGRESS && errno != EINTR) {
            Fail("connect", errno);
            Close();
            continue;
        }
        int ready = WaitFor(POLLOUT);
        if (ready == 1) {
            int error = 0;
            socklen_t length = sizeof error;
            // Becoming writable only says the attempt has ended; SO_ERROR tells whether it
            // succeeded.
            if (getsockopt(_socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) {
                _lastError.clear();
                return Status::Ok;
            }
            Fail("connect", error ? error : errno);
            Close();
            continue;
        }
        Close();
        if (ready == -1) {
            Fail("connect poll", errno);
            continue;
        }
        _lastError = "connect " + _peer + (ready == -2 ? ": cancelled" : ": timed out");
        // A cancel or an expired deadline ends the whole walk, because the remaining addresses
        // would meet the same condition.
        return ready == -2 ? Status::Cancelled : Status::TimedOut;
    }
    // SocketFailure means that no address even got a socket; otherwise at least one attempt to
    // connect was made.
    return madeSocket ? Status::ConnectFailure : Status::SocketFailure;
}

// Repeats until the last byte is handed to the kernel, as one send may take only part of the data.
// Empty data on an open socket succeeds without a call.
TcpClient::Status TcpClient::SendAll(const std::string& data)
{
    if (_socket < 0) {
        _lastError = "send: not connected";
        return Status::SendFailure;
    }
    std::size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL turns writing to a closed connection into an error code; by default SIGPIPE
        // would end the process.
        ssize_t n = send(_socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            Fail("send", errno);
            return Status::SendFailure;
        }
        int ready = WaitFor(POLLOUT);
        if (ready == -1) {
            Fail("send poll", errno);
            return Status::SendFailure;
        }
        if (ready <= 0) {
            _lastError = "send " + _peer + (ready == -2 ? ": cancelled" : ": timed out");
            return ready == -2 ? Status::Cancelled : Status::TimedOut;
        }
    }
    return Status::Ok;
}

// Appends to reply until the peer closes its side or the cap is reached, and both give Ok. Bytes
// already in reply count towards the cap, and what arrived before a failure stays in it.
TcpClient::Status TcpClient::ReceiveAll(std::string& reply)
{
    if (_socket < 0) {
        _lastError = "receive: not connected";
        return Status::ReceiveFailure;
    }
    char chunk[4096];
    while (reply.size() < ReceiveCap) {
        // With 100 bytes left under the cap, recv is offered 100 and not the whole chunk, so reply
        // cannot grow past it.
        std::size_t room = std::min(sizeof chunk, ReceiveCap - reply.size());
        ssize_t n = recv(_socket, chunk, room, 0);
        if (n > 0) {
            reply.append(chunk, static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0) {
            return Status::Ok;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            Fail("recv", errno);
            return Status::ReceiveFailure;
        }
        int ready = WaitFor(POLLIN);
        if (ready == -1) {
            Fail("receive poll", errno);
            return Status::ReceiveFailure;
        }
        if (ready <= 0) {
            _lastError = "receive " + _peer + (ready == -2 ? ": cancelled" : ": timed out");
            return ready == -2 ? Status::Cancelled : Status::TimedOut;
        }
    }
    return Status::Ok;
}

void TcpClient::Close()
{
    if (_socket >= 0) {
        close(_socket);
        // The -1 marks the client as unconnected, so closing again does nothing and SendAll and
        // ReceiveAll refuse to run.
        _socket = -1;
    }
}
