/*
 * Asks an update host over one HTTP exchange whether there is a notice for this product and keeps
 * the answer. The constructors copy the host, timeout and product details into members and then
 * start the thread, whose OnExecute runs Check: build the query, resolve, connect, send, receive,
 * search the reply. The response and the log switch each have a lock, because the owner calls
 * GetUpdaterResponse and Silence while the worker may be running. Failures are logged and leave
 * _connected false.
 */
#include "framework/app/WebUpdater.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "framework/app/Framework.h"
#include "framework/platform/TcpClient.h"
#include "framework/runtime/ConfigFileGame.h"
#include "framework/runtime/DebugLifetime.h"

std::atomic<int> WebUpdater::s_level{0};

namespace {

const char* const QueryPath = "/kvt";
const char* const NotConnected = "NOT CONNECTED TO INTERNET - %s";

// The notice a reply carries: found is false for "nothing new", for a host error and for a
// reply without any token.
std::string FindNotice(const std::string& reply, bool& found)
{
    found = false;
    // Both of these tokens contain "KVT" themselves, so they have to be ruled out before the plain
    // token is searched for.
    if (reply.find("KVT*ok") != std::string::npos || reply.find("KVT*err") != std::string::npos) {
        return std::string();
    }
    std::size_t at = reply.find("KVT");
    if (at == std::string::npos) {
        return std::string();
    }
    found = true;
    // The token is followed by one separator character, then the notice.
    std::size_t start = at + 4;
    // With "KVT:New" the token is at 0 and the notice starts at 4, giving "New". A reply that ends
    // at the token gives an empty notice with found still true.
    return start < reply.size() ? reply.substr(start) : std::string();
}

// Cuts escaped text to at most limit bytes without splitting a "%XX".
std::string CutEscaped(const std::string& text, std::size_t limit)
{
    if (text.size() <= limit) {
        return text;
    }
    std::size_t end = limit;
    // For "ab%20c" a limit of 3 or 4 would end inside the escape, so both give "ab"; a limit of 5
    // keeps "ab%20".
    if (end >= 1 && text[end - 1] == '%') {
        end -= 1;
    } else if (end >= 2 && text[end - 2] == '%') {
        end -= 2;
    }
    return text.substr(0, end);
}

std::string UpdateHostOf(Framework* framework)
{
    if (!framework || !framework->_settings) {
        return std::string();
    }
    return framework->_settings->_updateHost;
}

} // namespace

WebUpdater::WebUpdater(Framework* framework) : Thread(framework)
{
    Init(UpdateHostOf(framework), DefaultTimeoutMs);
}

WebUpdater::WebUpdater(MessageHandler* parent, const std::string& host, int timeoutMs) : Thread(parent)
{
    Init(host, timeoutMs);
}

WebUpdater::~WebUpdater() { WaitForWork(); }

void WebUpdater::Init(const std::string& host, int timeoutMs)
{
    SetName("WebUpdater");
    s_level = DebugLifetime::SetDebugLevel("WebUpdater", this, s_level);
    _host = host;
    _timeoutMs = timeoutMs > 0 ? timeoutMs : DefaultTimeoutMs;
    // The product facts are process-wide; read them here rather than on the worker.
    _version = GetProductVersion();
    _nameShort = GetProductNameShort();
    _distributor = GetProductDistributor();
    // Start comes last because the worker reads the host, timeout and product fields without a
    // lock.
    Start();
}

void WebUpdater::Silence()
{
    std::lock_guard<std::mutex> guard(_logLock);
    _silenced = true;
}

void WebUpdater::Log(const char* format, ...)
{
    // The lock is held for both the test and the write, which is what makes Silence wait for a
    // line in progress.
    std::lock_guard<std::mutex> guard(_logLock);
    if (_silenced || IsReleased()) {
        return;
    }
    std::vector<char> text(MessageBufferSize);
    va_list args;
    va_start(args, format);
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    DebugVar(1, "%s", text.data());
}

std::string WebUpdater::GetUpdaterResponse()
{
    std::lock_guard<std::mutex> guard(_responseLock);
    return _response;
}

int WebUpdater::OnExecute()
{
    Check();
    return 1;
}

std::string WebUpdater::Escape(const std::string& text)
{
    static const char* const Hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Read as unsigned so that a byte of 0x80 or more gives a table index from 8 to 15 and not a
    // negative one.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(Hex[c >> 4]);
            out.push_back(Hex[c & 0x0F]);
        }
    }
    return out;
}

std::string WebUpdater::BuildQuery(const std::string& host, const std::string& version, const std::string& nameShort,
                                   const std::string& distributor, bool* cut)
{
    if (cut) {
        *cut = false;
    }
    TcpClient::Endpoint endpoint;
    if (!TcpClient::SplitHost(host, endpoint)) {
        return std::string();
    }
    // An IPv6 address has colons of its own, so it goes back into brackets; otherwise its end
    // could not be told from the port.
    std::string hostHeader = endpoint.host.find(':') != std::string::npos ? "[" + endpoint.host + "]" : endpoint.host;
    if (endpoint.portGiven) {
        hostHeader += ":" + std::to_string(endpoint.port);
    }
    const std::string head = std::string("GET ") + QueryPath + "?ver=";
    const std::string tail = " HTTP/1.1\r\nHost: " + hostHeader + "\r\nConnection: close\r\n\r\n";
    const std::size_t fixed = head.size() + std::string("&game=&blue=").size() + tail.size();
    if (fixed > MaxQueryBytes) {
        return std::string();
    }

    std::array<std::string, 3> fields = {Escape(version), Escape(nameShort), Escape(distributor)};
    std::size_t room = MaxQueryBytes - fixed;
    std::size_t total = fields[0].size() + fields[1].size() + fields[2].size();
    if (total > room) {
        // Short fields keep all of theirs; the room they leave is shared by the longer ones.
        std::array<std::size_t, 3> order = {0, 1, 2};
        std::sort(order.begin(), order.end(),
                  [&fields](std::size_t a, std::size_t b) { return fields[a].size() < fields[b].size(); });
        for (std::size_t k = 0; k < order.size(); ++k) {
            std::string& field = fields[order[k]];
            // Each field may take an equal part of the room still left. With 900 bytes of room and
            // fields of 100, 500 and 700, the first share is 300 and the field keeps its 100; the
            // other two then get 400 each.
            std::size_t share = room / (order.size() - k);
            field = CutEscaped(field, share);
            room -= field.size();
        }
        if (cut) {
            *cut = true;
        }
    }
    return head + fields[0] + "&game=" + fields[1] + "&blue=" + fields[2] + tail;
}

void WebUpdater::Check()
{
    _connected = false;
    if (_host.empty()) {
        Log("No update host; the update check stays off the network.");
        return;
    }
    Log("Initializing socket library.");
    TcpClient::Endpoint endpoint;
    bool cut = false;
    std::string query = BuildQuery(_host, _version, _nameShort, _distributor, &cut);
    // BuildQuery splits the host only for its own use, so it is split again here to fill the
    // endpoint that Resolve needs.
    if (!TcpClient::SplitHost(_host, endpoint) || query.empty()) {
        Log("NOT CONNECTED TO INTERNET - Bad update host \"%s\"", _host.c_str());
        return;
    }
    if (cut) {
        Log("Product details cut to fit the query in %zu bytes.", MaxQueryBytes);
    }

    TcpClient client;
    // Set once for the whole exchange, not anew for each step, so slow steps use up the time of
    // the later ones.
    client.SetDeadline(TcpClient::Clock::now() + std::chrono::milliseconds(_timeoutMs));
    client.SetCancel([this]() { return StopRequested(); });
    auto fail = [this, &client](TcpClient::Status status, const char* reason) {
        if (status == TcpClient::Status::Cancelled) {
            reason = "update check stopped";
        }
        Log(NotConnected, reason);
        if (status != TcpClient::Status::Ok && !client.LastError().empty()) {
            Log("%s", client.LastError().c_str());
        }
    };

    Log("Get DNS of host.");
    TcpClient::Status status = client.Resolve(endpoint);
    if (status != TcpClient::Status::Ok) {
        fail(status, "DNS failure");
        return;
    }
    Log("Create socket.");
    Log("Connect to updater server.");
    status = client.Connect();
    if (status != TcpClient::Status::Ok) {
        fail(status, status == TcpClient::Status::SocketFailure ? "Can't Initialize Socket" : "socket connect fail");
        return;
    }
    status = client.SendAll(query);
    if (status != TcpClient::Status::Ok) {
        fail(status, "socket send fail");
        return;
    }
    std::string reply;
    status = client.ReceiveAll(reply);
    client.Close();
    // A timeout is let through here: text that arrived before the deadline is still searched for a
    // notice, and only an empty reply then counts as a failure.
    if (status == TcpClient::Status::ReceiveFailure || status == TcpClient::Status::Cancelled) {
        fail(status, "socket receive fail");
        return;
    }
    if (reply.empty()) {
        fail(status, status == TcpClient::Status::TimedOut ? "no reply in time" : "no reply");
        return;
    }

    bool found = false;
    std::string notice = FindNotice(reply, found);
    {
        std::lock_guard<std::mutex> guard(_responseLock);
        _response = notice;
    }
    // Set after the response is stored, so a reader that sees true finds the notice in place. It
    // also turns true for a reply that carries no notice.
    _connected = true;
    if (found) {
        Log("WEB UPDATER GOT RESPONSE %s", notice.c_str());
    }
}
