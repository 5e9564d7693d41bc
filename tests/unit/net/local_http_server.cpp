/*
 * Answers real HTTP requests on a loopback port, so that client code can be tested against fixed
 * good, bad and delayed replies. One thread accepts connections and gives each its own thread,
 * which reads a single request, records its target, replies according to the path and closes. Test
 * threads follow progress through the recorded lists, guarded by one mutex and announced by one
 * condition variable. Two pipes act as lasting signals, one to stop and one to release held
 * replies: their bytes are never read, so a single byte wakes each thread that polls them.
 */
#include "unit/net/local_http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace net_test {

namespace {

// Bounds the waits of the tests, so an event that never comes gives false instead of hanging the
// run.
constexpr auto kLongestWait = std::chrono::seconds(5);
constexpr size_t kLongestHead = 16 * 1024;

// One send may take only part of the data, so it repeats until all is out. MSG_NOSIGNAL turns
// writing to a closed connection into an error; otherwise SIGPIPE would end the whole test
// process. On an error the rest is dropped.
void SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

// Each extra header must bring its own line end, because the blank line that closes the head
// follows directly. The connection is announced as closing since Serve handles one request only.
void Respond(int fd, int status, const std::string& reason, const std::string& body,
             const std::string& extraHeaders = {}) {
    SendAll(fd, "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body);
}

// Hang-ups and errors count as readable because poll reports them unasked, and ignoring them would
// make the loops spin.
bool Readable(const pollfd& p) { return (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0; }

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

int BoundSocket(int& port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("test server: cannot bind 127.0.0.1");
    // Binding to port 0 lets the system choose a free port, so its number has to be read back.
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
    listener_ = BoundSocket(port_);
    if (listen(listener_, 16) != 0 || pipe2(stopPipe_, O_CLOEXEC) != 0 || pipe2(releasePipe_, O_CLOEXEC) != 0)
        throw std::runtime_error("test server: cannot listen");
    // Started last, as the thread uses the listener and the stop pipe straight away.
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
    (void)!write(stopPipe_[1], "x", 1);
    // Once the acceptor has ended, no connection thread can be added, so the list taken below is
    // complete.
    acceptor_.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        connections.swap(connections_);
    }
    // Joined without the lock: a connection thread may still need it in Note, and holding it here
    // would deadlock.
    for (std::thread& t : connections) t.join();
    // Closed only after all threads have ended, since they poll these descriptors.
    for (int fd : {listener_, stopPipe_[0], stopPipe_[1], releasePipe_[0], releasePipe_[1]}) close(fd);
}

std::string LocalHttpServer::Url(const std::string& target) const {
    return "http://127.0.0.1:" + std::to_string(port_) + target;
}

// Releases the replies held now and also any "/hold" that arrives later, as the byte stays in the
// pipe.
void LocalHttpServer::ReleaseHeld() { (void)!write(releasePipe_[1], "x", 1); }

// Counts from the server's start and ignores the query, so "/ok?p=17" counts as "/ok".
bool LocalHttpServer::WaitForRequests(const std::string& path, size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, kLongestWait, [&] {
        return static_cast<size_t>(std::count_if(targets_.begin(), targets_.end(), [&](const std::string& t) {
                   return t.substr(0, t.find('?')) == path;
               })) >= count;
    });
}

bool LocalHttpServer::WaitForHangUps(size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, kLongestWait, [&] { return hangUps_.size() >= count; });
}

std::vector<std::string> LocalHttpServer::targets() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return targets_;
}

int LocalHttpServer::UnusedPort() {
    int port = 0;
    // Closing the socket gives the port back with nothing listening on it. The number is not
    // reserved afterwards.
    close(BoundSocket(port));
    return port;
}

// The list must be one that the mutex guards. The lock is dropped before notifying, so a woken
// waiter can take it at once.
void LocalHttpServer::Note(std::vector<std::string>& list, std::string entry) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        list.push_back(std::move(entry));
    }
    changed_.notify_all();
}

void LocalHttpServer::AcceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;
        if (Readable(fds[1])) return;
        int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // Held while adding, because the destructor takes the same list under this lock.
        std::lock_guard<std::mutex> lock(mutex_);
        connections_.emplace_back([this, client] {
            Serve(client);
            close(client);
        });
    }
}

void LocalHttpServer::Serve(int client) {
    std::string head;
    // The head may arrive in several pieces, so it is gathered up to the blank line or the size
    // limit.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kLongestHead) {
        pollfd fds[2] = {{client, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 || Readable(fds[1])) return;
        char buffer[4096];
        ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        head.append(buffer, static_cast<size_t>(n));
    }
    // "GET /path?query HTTP/1.1"
    size_t start = head.find(' ') + 1;
    // In "GET /ok?p=17 HTTP/1.1" the target starts at 4 and the next space is at 12, giving 8
    // characters.
    std::string target = head.substr(start, head.find(' ', start) - start);
    std::string path = target.substr(0, target.find('?'));
    // Recorded before replying, so a client that has its answer will find the target already
    // listed.
    Note(targets_, target);

    if (path == "/ok") {
        Respond(client, 200, "OK", "hello, farm");
    } else if (path == "/empty") {
        Respond(client, 200, "OK", "");
    } else if (path == "/missing") {
        Respond(client, 404, "Not Found", "no such page");
    } else if (path == "/hangup") {
        return;
    } else if (path == "/garbled") {
        // The length is correct and only the encoding is false, so the transfer completes and the
        // decoding fails.
        Respond(client, 200, "OK", "this is not gzip at all", "Content-Encoding: gzip\r\n");
    } else if (path == "/big") {
        Respond(client, 200, "OK", std::string(kBigBodySize, 'x'));
    } else if (path == "/hold") {
        Hold(client);
    } else {
        Respond(client, 404, "Not Found", "");
    }
}

void LocalHttpServer::Hold(int client) {
    pollfd fds[3] = {{client, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}, {releasePipe_[0], POLLIN, 0}};
    if (poll(fds, 3, -1) < 0 || Readable(fds[1])) return;
    // Checked before the client's side, so once released a connection gets its reply and no
    // hang-up is noted.
    if (Readable(fds[2])) {
        Respond(client, 200, "OK", "late answer");
        return;
    }
    // The client sent nothing more after its request, so readable means it went away.
    Note(hangUps_, "/hold");
}

}  // namespace net_test
