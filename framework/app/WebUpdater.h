#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>

#include "framework/Export.h"
#include "framework/runtime/Thread.h"

class Framework;

// The update check: on its own thread, one HTTP exchange with the update host asks whether
// there is news for this product, and keeps the notice the host sends back. Any failure only
// means there is no notice. The owner polls IsRunning, then reads _connected and the response.
class FRAMEWORK_API WebUpdater : public Thread {
public:
    // Short enough that the thread has ended before shutdown gives up waiting for it.
    static constexpr int DefaultTimeoutMs = 4500;
    static constexpr std::size_t MaxQueryBytes = 1000;

    // The host comes from the framework's settings; no settings means no host.
    explicit WebUpdater(Framework* framework);
    // An empty host keeps the check off the network. A timeout of 0 or less takes the default.
    WebUpdater(MessageHandler* parent, const std::string& host, int timeoutMs);
    ~WebUpdater() override;

    int OnExecute() override;
    // The notice text; empty when there was none. Complete once IsRunning is false.
    virtual std::string GetUpdaterResponse();
    // From now on the check writes no log line; a line being written when this is called is
    // finished first.
    void Silence();

    // The request for host ("host" or "host:port") with the product fields percent-encoded.
    // Fields are cut, at whole escapes, so the text stays within MaxQueryBytes; *cut tells
    // whether that happened. Empty when the host is malformed or too long to fit at all.
    static std::string BuildQuery(const std::string& host, const std::string& version,
                                  const std::string& nameShort, const std::string& distributor,
                                  bool* cut = nullptr);
    // Every byte but the unreserved letters, digits and "-._~" as %XX.
    static std::string Escape(const std::string& text);

    // True once a reply arrived; the shell reads it directly.
    std::atomic<bool> _connected{false};

private:
    void Init(const std::string& host, int timeoutMs);
    void Check();
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    std::string _host;
    int _timeoutMs = DefaultTimeoutMs;
    std::string _version;
    std::string _nameShort;
    std::string _distributor;

    std::mutex _logLock;
    bool _silenced = false;
    std::mutex _responseLock;
    std::string _response;

    static std::atomic<int> s_level;
};
