#include "platform/net/loopback_page_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace engine {

namespace {

constexpr size_t kLongestHead = 16 * 1024;
constexpr int kReadTimeoutMs = 2000;

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// The request line's target, once the head has arrived; empty when it never does.
std::string ReadTarget(int client) {
    std::string head;
    char buffer[1024];
    // The blank line that ends the head may be split between two reads, so the search covers all
    // the text so far.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kLongestHead) {
        pollfd p{client, POLLIN, 0};
        // The timeout applies to each wait, not to the whole head. A client that connects and
        // stays silent is given up after 2 seconds, so the next one gets its turn.
        if (poll(&p, 1, kReadTimeoutMs) <= 0) return {};
        ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return {};
        head.append(buffer, static_cast<size_t>(n));
    }
    // In "GET /blank?p=3 HTTP/1.1" the spaces are at 3 and 14, so the target is the 10 characters
    // from index 4.
    size_t start = head.find(' '), end = start == std::string::npos ? start : head.find(' ', start + 1);
    return end == std::string::npos ? std::string() : head.substr(start + 1, end - start - 1);
}

void SendAll(int fd, const std::string& data) {
    for (size_t sent = 0; sent < data.size();) {
        // A send may take just part of the data, hence the loop. MSG_NOSIGNAL turns a client that
        // has gone away into an error instead of a SIGPIPE that would end the process.
        ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

}  // namespace

LoopbackPageServer::~LoopbackPageServer() { Stop(); }

bool LoopbackPageServer::Start(std::string& error) {
    if (running()) return true;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int reuse = 1;
    // Lets a restart bind the earlier port while closed connections still linger on it.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address = Loopback(port_);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0 ||
        pipe2(stopPipe_, O_CLOEXEC) != 0) {
        error = std::string("cannot listen on 127.0.0.1: ") + std::strerror(errno);
        if (fd >= 0) close(fd);
        return false;
    }
    socklen_t length = sizeof address;
    // A first start binds port 0, for which the kernel picks a free port; this reads back which
    // one.
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    listener_ = fd;
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void LoopbackPageServer::Stop() {
    if (!running()) return;
    (void)!write(stopPipe_[1], "x", 1);
    // Serve must have returned before the descriptors close, or it could poll numbers already
    // reused for something else.
    thread_.join();
    for (int fd : {listener_, stopPipe_[0], stopPipe_[1]}) close(fd);
    listener_ = -1;
    stopPipe_[0] = stopPipe_[1] = -1;
}

std::string LoopbackPageServer::Url() const {
    return port_ == 0 ? std::string() : "http://127.0.0.1:" + std::to_string(port_) + "/blank";
}

// Serve reads the body without the mutex, which is why it has to be in place before the thread
// starts.
void LoopbackPageServer::SetBody(std::string body) { body_ = std::move(body); }

std::vector<std::string> LoopbackPageServer::targets() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return targets_;
}

// One connection at a time: the internet check sends one small request a second.
void LoopbackPageServer::Serve() {
    for (;;) {
        pollfd polls[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (poll(polls, 2, -1) < 0 || (polls[1].revents & POLLIN) != 0) return;
        int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        std::string target = ReadTarget(client);
        if (!target.empty()) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                targets_.push_back(target);
            }
            std::string status = body_.empty() ? "204 No Content" : "200 OK";
            SendAll(client, "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body_.size()) +
                                "\r\nConnection: close\r\n\r\n" + body_);
        }
        close(client);
    }
}

}  // namespace engine
