#pragma once
// Loopback ports and child processes for the tests that talk to a real server.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>

// A loopback port with nothing listening on it (bound once, then released).
inline int UnusedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  socklen_t length = sizeof(address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

// Whether something accepts connections on the loopback `port`.
inline bool AcceptsOn(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  close(fd);
  return ok;
}

// Sends a child SIGTERM and reaps it; returns its status as waitpid reports it. `pid` is -1
// afterwards; a child already reaped (pid <= 0) is left alone.
inline int StopChild(pid_t& pid) {
  int status = 0;
  if (pid <= 0) return status;
  kill(pid, SIGTERM);
  waitpid(pid, &status, 0);
  pid = -1;
  return status;
}
