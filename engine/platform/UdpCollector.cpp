/*
 * Keeps one non-blocking UDP socket tied to a fixed destination and passes datagrams to it. open()
 * checks the address text before it creates the socket and stores the descriptor only after
 * connecting, so a failure leaves the object closed with an empty address. send() relies on that
 * stored destination.
 */
#include "engine/platform/UdpCollector.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace engine::platform {

UdpCollector::~UdpCollector() {
    close();
}

bool UdpCollector::open(std::string_view address, std::string& problem) {
    close();
    const auto colon = address.rfind(':');
    if (colon == std::string_view::npos) {
        problem = "\"" + std::string(address) + "\" is not of the form IPv4:port";
        return false;
    }
    const std::string host(address.substr(0, colon));
    const std::string_view portText = address.substr(colon + 1);
    unsigned port = 0;
    const auto [end, error] =
        std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // from_chars stops at the first character that is not a digit, so the end test refuses 9125x.
    // Empty text sets the error, and 0 and 70000 fall outside the range.
    if (error != std::errc{} || end != portText.data() + portText.size() || port == 0 ||
        port > 65535) {
        problem = "\"" + std::string(portText) + "\" is not a port number";
        return false;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::inet_pton(AF_INET, host.c_str(), &target.sin_addr) != 1) {
        problem = "\"" + host + "\" is not a numeric IPv4 address";
        return false;
    }
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        problem = std::string("cannot open a socket: ") + std::strerror(errno);
        return false;
    }
    // Connecting a datagram socket only fixes the destination; nothing goes out yet.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
        problem = std::string("cannot reach ") + std::string(address) + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    socket_ = fd;
    address_ = std::string(address);
    return true;
}

void UdpCollector::close() {
    if (socket_ >= 0) {
        ::close(socket_);
        socket_ = -1;
    }
    address_.clear();
}

bool UdpCollector::send(std::string_view datagram) {
    if (socket_ < 0) {
        return false;
    }
    // A datagram goes out whole or not at all; an error gives -1, which never equals the size.
    return ::send(socket_, datagram.data(), datagram.size(), MSG_DONTWAIT | MSG_NOSIGNAL) ==
           static_cast<ssize_t>(datagram.size());
}

}  // namespace engine::platform
