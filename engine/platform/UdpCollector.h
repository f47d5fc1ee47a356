#pragma once

#include <string>
#include <string_view>

namespace engine::platform {

// Sends text datagrams to one collector, fire and forget: sending never blocks the frame and a
// lost datagram is not retried. The address is numeric IPv4 and a port ("127.0.0.1:9125"), so
// opening never waits on a name look-up.
class UdpCollector {
public:
    UdpCollector() = default;
    ~UdpCollector();
    UdpCollector(const UdpCollector&) = delete;
    UdpCollector& operator=(const UdpCollector&) = delete;

    // Replaces any open collector. On failure stays closed and `problem` says why.
    bool open(std::string_view address, std::string& problem);
    void close();
    bool isOpen() const { return socket_ >= 0; }
    const std::string& address() const { return address_; }

    // False when the system refused the datagram (queue full, no route).
    bool send(std::string_view datagram);

private:
    int socket_ = -1;
    std::string address_;
};

}  // namespace engine::platform
